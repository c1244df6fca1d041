// The main screen, the file list, tagging, sorting, N and Esc, through the real shell.
#include <gtest/gtest.h>

#include <cstdio>

#include "demo/demo_songs.h"
#include "shell_run.h"
#include "song_folders.h"

namespace zem::testing::browsing_test {
namespace {

// The screen is checked by position, counting rows and columns from 1. An attribute is the
// foreground colour plus 16 times the background, so 15 + 16 * 4 = 79 is white on red.
TEST(MainScreen, FrameAndPanelShowTheSettings) {
  ShellWorld world = worldWith(3);
  ShellRun run = world.run({"C:\\MODS"}, "Dump Esc");
  ASSERT_EQ(run.dumps.size(), 1u);
  const ScreenDump& screen = run.dumps[0];
  EXPECT_EQ(screen.rows, 50);
  EXPECT_EQ(screen.textAt(1, 1, 26), " Zemtone Shell version 2.1");
  EXPECT_EQ(screen.attributeAt(1, 80), 15 + 16 * 4);
  EXPECT_EQ(screen.attributeAt(2, 1), 8 + 16 * 1);  // blank, dark grey on blue
  // Attributes below 16 leave the background part at 0, so these cells are coloured text on black.
  struct Cell {
    int row, column;
    const char* text;
    int attribute;
  } cells[] = {
      {4, 51, "Auto-Detect", 15},   {7, 51, "Port Address", 15}, {7, 72, "Auto", 14},
      {15, 51, "Zemtone", 15},      {18, 51, "Run:", 15},        {18, 56, "ZEM.EXE", 14},
      {21, 71, " 44 KHz", 14},      {23, 72, "100", 14},         {24, 72, "50", 14},
      {26, 72, "Default", 14},      {31, 72, "On ", 14},         {30, 72, "Off", 14},
      {38, 50 + 1, "Enter", 15},    {38, 56, " change item/play song", 11},
      {48, 51, "Esc", 15},          {48, 54, " quit", 11},       {4, 6, "S001.MOD", 15},
      {4, 24, "Title 1", 10},       {4, 22, "2", 14},
  };
  for (const Cell& c : cells) {
    std::string text = c.text;
    EXPECT_EQ(screen.textAt(c.row, c.column, static_cast<int>(text.size())), text)
        << c.row << "," << c.column;
    if (c.row != 4 || c.column != 6) {  // the bar covers the first name
      // Only the text's last character has its colour checked: for Enter at column 51, with 5
      // letters, that is column 55.
      EXPECT_EQ(screen.attributeAt(c.row, c.column + static_cast<int>(text.size()) - 1),
                c.attribute)
          << c.text;
    }
  }
  EXPECT_EQ(screen.glyphAt(15, 77), U'\u221A');  // the check mark of player 1
  EXPECT_EQ(screen.attributeAt(15, 77), 12);
  EXPECT_EQ(screen.textAt(47, 70, 2), "\u2190\u2192");
  // The number of free bytes depends on the machine, so only the words after it are looked for.
  std::string memoryRow = screen.textAt(48, 62, 17);
  EXPECT_NE(memoryRow.find(" bytes free"), std::string::npos) << memoryRow;
  EXPECT_EQ(screen.attributeAt(48, 62), 15);
}

// Where a list of `entries` songs stands after `keys`, pressed from the first entry. `selected` is
// the entry under the bar and `row` its place on the 40-row page, both counted from 1.
struct NavigationCase {
  int entries;
  const char* keys;
  int selected;
  int row;
};

TEST(FileList, NavigationMovesBarAndPage) {
  const NavigationCase cases[] = {
      {100, "PgDn", 41, 1},        {100, "PgDn PgDn", 100, 40},
      {100, "PgDn PgDn PgUp", 60, 40}, {100, "PgDn PgDn PgUp PgUp", 1, 1},
      {100, "Down Down Up", 2, 2}, {100, "PgDn Up", 40, 1},
      {100, "End", 100, 40},       {100, "End Home", 1, 1},
      {40, "End", 40, 40},         {10, "End", 10, 10},
      {10, "Down Down PgDn", 10, 10}, {1, "Down PgDn End Up PgUp Home", 1, 1},
  };
  // The cases are grouped by list length so that one shell run serves all cases of a length. Home
  // before each case's keys puts the bar and the page back at the start, so no case depends on the
  // one before it.
  for (int entries : {100, 40, 10, 1}) {
    ShellWorld world = worldWith(entries);
    std::string keys;
    std::vector<const NavigationCase*> mine;
    for (const NavigationCase& c : cases) {
      if (c.entries != entries) continue;
      keys += std::string("Home ") + c.keys + " Dump ";
      mine.push_back(&c);
    }
    ShellRun run = world.run({"C:\\MODS"}, keys + "Esc");
    // A case adds exactly one Dump, so dump i belongs to mine[i]. The loop below indexes by that,
    // hence the assertion that stops the test on a mismatch.
    ASSERT_EQ(run.dumps.size(), mine.size());
    for (size_t i = 0; i < mine.size(); ++i) {
      const NavigationCase& c = *mine[i];
      // The list begins in screen row 4, so page row 1 is screen row 4 and page row 40 is screen
      // row 43.
      EXPECT_EQ(barRow(run.dumps[i]), c.row + 3) << entries << ": " << c.keys;
      // The number of entries scrolled off above the page. After PgDn PgDn PgUp in 100 songs the
      // bar is on entry 60 in row 40, so top is 20 and the first name shown is that of entry 21.
      int top = c.selected - c.row;
      EXPECT_EQ(run.dumps[i].textAt(4, 6, 8), songName(top + 1)) << entries << ": " << c.keys;
    }
  }
}

// PgDn puts entry 41 in the first row. Up from there must shift the page by one entry, not by a
// page: entry 40 comes in at the top and entry 79 becomes the last one shown.
TEST(FileList, UpOnTheFirstRowScrollsThePage) {
  ShellWorld world = worldWith(100);
  ShellRun run = world.run({"C:\\MODS"}, "PgDn Up Dump Esc");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(barRow(run.dumps[0]), 4);
  EXPECT_EQ(run.dumps[0].textAt(4, 6, 8), "S040.MOD");
  EXPECT_EQ(run.dumps[0].textAt(43, 6, 8), "S079.MOD");
}

TEST(Tagging, NumbersFollowTheTaggingOrder) {
  ShellWorld world = worldWith(12);
  // One byte short of a kilobyte, so its size in whole kilobytes is 0. The name sorts after the S
  // names, which makes it entry 13, where End goes.
  world.write("MODS/TINY.MOD", modFile("tiny", 1023));
  // Tag 5, 2 and 9; then untag 2; then Space on the 1023-byte file (entry 13, last).
  ShellRun run = world.run(
      {"C:\\MODS"},
      "Home Down Down Down Down Space Home Down Space Home Down Down Down Down Down Down "
      "Down Down Space Dump Home Down Space Dump End Space Dump \"t\" Dump \"U\" Dump Esc");
  ASSERT_EQ(run.dumps.size(), 5u);
  // The tag number stands in columns 3 to 5 of the entry's row, and entry 1 is in screen row 4.
  auto margin = [](const ScreenDump& s, int entry) { return s.textAt(entry + 3, 3, 3); };
  EXPECT_EQ(margin(run.dumps[0], 5), "1  ");
  EXPECT_EQ(margin(run.dumps[0], 2), "2  ");
  EXPECT_EQ(margin(run.dumps[0], 9), "3  ");
  EXPECT_EQ(run.dumps[0].attributeAt(8, 3), 12);
  // Untagging closes the gap: entry 2 held number 2, so entry 9 drops from 3 to 2 while entry 5
  // keeps 1.
  EXPECT_EQ(margin(run.dumps[1], 2), "   ");
  EXPECT_EQ(margin(run.dumps[1], 5), "1  ");
  EXPECT_EQ(margin(run.dumps[1], 9), "2  ");
  EXPECT_EQ(barRow(run.dumps[1]), 6);  // the bar moved down from entry 2
  EXPECT_EQ(margin(run.dumps[2], 13), "   ");  // size 0: neither tagged nor moved
  EXPECT_EQ(barRow(run.dumps[2]), 16);
  // Tagging all numbers the songs in list order and drops the earlier numbers: entry 5, which held
  // 1, now holds 5. The expected text is padded to three columns, as in "5  " and "12 ".
  for (int entry = 1; entry <= 12; ++entry)
    EXPECT_EQ(margin(run.dumps[3], entry), (std::to_string(entry) + "  ").substr(0, 3));
  EXPECT_EQ(margin(run.dumps[3], 13), "   ");
  for (int entry = 1; entry <= 13; ++entry) EXPECT_EQ(margin(run.dumps[4], entry), "   ");
}

// N2 and N3 share the title A. A stable sort would give N2 N3 N1 N4; the expected order has N3
// first, so this test fails if the shell's sort is replaced by a stable one.
TEST(FileList, SortByTitleKeepsTheExchangeOrderOfEqualTitles) {
  ShellWorld world;
  world.write("HOME/VORIREVA.CFG", settingsBytes(0));
  world.write("MODS/N1.MOD", modFile("B"));
  world.write("MODS/N2.MOD", modFile("A"));
  world.write("MODS/N3.MOD", modFile("A"));
  world.write("MODS/N4.MOD", modFile("C"));
  ShellRun run = world.run({"C:\\MODS"}, "Dump \"s\" Dump \"S\" Dump Esc");
  ASSERT_EQ(run.dumps.size(), 3u);
  // Five characters of the name from each of the four rows, joined, so that one comparison covers
  // the whole order.
  auto names = [](const ScreenDump& s) {
    std::string all;
    for (int row = 4; row <= 7; ++row) all += s.textAt(row, 6, 5);
    return all;
  };
  EXPECT_EQ(names(run.dumps[0]), "N1.MON2.MON3.MON4.MO");
  EXPECT_EQ(names(run.dumps[1]), "N3.MON2.MON1.MON4.MO");
  EXPECT_EQ(names(run.dumps[2]), "N1.MON2.MON3.MON4.MO");
  EXPECT_EQ(world.read("HOME/VORIREVA.CFG")[16], '\0');  // S twice: name order saved
}

TEST(FileList, NewDirectoryGoodEmptyAndMissing) {
  ShellWorld world = worldWith(2);
  makeSongs(world, "OTHER", 5);
  // Quoted text is typed character by character, while bare words name keys. "N\NOWHERE" is
  // therefore the N command followed by the path \NOWHERE, and the first N gets an empty path,
  // which must keep the list and show no message.
  ShellRun run = world.run({"C:\\MODS"},
                           "\"n\" Enter Dump \"N\\NOWHERE\" Enter Dump Space Dump "
                           "\"Nother\" Enter Dump Esc");
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_EQ(run.dumps[0].textAt(46, 3, 41), std::string(41, ' '));
  EXPECT_EQ(run.dumps[0].textAt(5, 6, 8), "S002.MOD");
  EXPECT_EQ(run.dumps[1].textAt(46, 3, 20), "Directory not found.");
  EXPECT_EQ(run.dumps[1].attributeAt(46, 3), 15);
  // The key after the message clears it from row 46.
  EXPECT_EQ(run.dumps[2].textAt(46, 3, 20), std::string(20, ' '));
  EXPECT_EQ(run.dumps[2].textAt(5, 6, 8), "S002.MOD");  // still the old list
  // Row 8 is entry 5, which the old list of two songs could not fill.
  EXPECT_EQ(run.dumps[3].textAt(8, 6, 8), "S005.MOD");  // the new one
  EXPECT_FALSE(std::filesystem::exists(world.home() / "HI"));
}

// A folder with no file in it is a folder all the same: named at start (as a DOS or a
// host path) or after N, it is found and shows the placeholder.
TEST(FileList, AFolderWithoutFilesIsFoundAtStartAndAfterN) {
  ShellWorld world = worldWith(2);
  std::filesystem::create_directories(world.root() / "EMPTY");
  std::filesystem::create_directories(world.root() / "SUBS" / "INNER");  // a folder only
  struct Case {
    std::vector<std::string> arguments;
    const char* keys;
  } cases[] = {
      {{"C:\\EMPTY"}, "Dump Esc"},
      {{(world.root() / "EMPTY").string()}, "Dump Esc"},
      {{"C:\\SUBS\\"}, "Dump Esc"},
      {{"C:\\MODS"}, "\"N\" \"C:\\EMPTY\" Enter Dump Esc"},
      {{"C:\\MODS"}, "\"N\" \"\\SUBS\" Enter Dump Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.keys);
    // The first three cases start in the folder and the last two reach it with N from MODS. Both
    // ways must end in the same screen, with nothing printed and no message in row 46.
    ShellRun run = world.run(c.arguments, c.keys);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "");
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].textAt(4, 24, 15), "No songs found.");
    EXPECT_EQ(run.dumps[0].textAt(46, 3, 20), std::string(20, ' '));
  }
  EXPECT_FALSE(std::filesystem::exists(world.home() / "HI"));
}

// N takes a host path as the start directory does, and keeps the folder's DOS path: the
// player is handed C:\OTHER\SONG1.MOD. One that names no folder a drive holds is not found.
TEST(FileList, NewDirectoryTakesHostPaths) {
  ShellWorld world = worldWith(2);
  // Only this one song is copied, which gives the "1 of 1" in the player's output.
  for (const auto& song : demo::demoSongFiles())
    if (song.name == "SONG1.MOD") world.write("OTHER/" + song.name, song.bytes);
  world.environment["ZEM_SECONDS"] = "1";
  // For "~" the expected text starts with 18 blanks: the name column at 6 is empty and the
  // placeholder begins in the title column, 6 + 18 = 24.
  struct Case {
    std::string typed;
    const char* listed;  // the list's first row after N, from column 6
  } cases[] = {
      {(world.root() / "OTHER").string(), "SONG1.MOD"},
      {"~/OTHER/", "SONG1.MOD"},  // HOME is C:\ of the world
      {"../OTHER", "SONG1.MOD"},  // from the home, C:\HOME
      {"./../OTHER", "SONG1.MOD"},
      {"~", "                  No songs found."},
      {"/no/such/dir", "S001.MOD"},
      {"~/OTHER/SONG1.MOD", "S001.MOD"},
      {"/", "S001.MOD"},  // the host root lies outside every drive here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A path that is not found leaves the old list, whose first song is S001.MOD. Its message is
    // still up then, so the keys press Space to clear it before Enter.
    const bool found = std::string(c.listed) != "S001.MOD";
    ShellRun run = world.run({"-ns", "C:\\MODS"},
                             "\"N" + c.typed + "\" Enter Dump " + (found ? "Enter" : "Space Enter"));
    ASSERT_GE(run.dumps.size(), 1u);
    const std::string listed = c.listed;
    EXPECT_EQ(run.dumps[0].textAt(4, 6, static_cast<int>(listed.size())), listed);
    EXPECT_EQ(run.dumps[0].textAt(46, 3, 20), found ? std::string(20, ' ') : "Directory not found.");
    // However the folder was typed, the player must get the same DOS path.
    if (listed == "SONG1.MOD") {
      EXPECT_NE(run.output.find("Playing 1 of 1: C:\\OTHER\\SONG1.MOD"), std::string::npos)
          << run.output;
    }
  }
}

// N inside an opened archive closes it first: the extracted songs and $ARC go, the typed
// directory is listed, and Esc there quits. A directory inside $ARC went with it: the
// archive's own directory is listed instead.
TEST(FileList, NewDirectoryInsideAnArchiveZoomsOutFirst) {
  ShellWorld world = worldWith(2);
  makeSongs(world, "OTHER", 5);
  // A.ZIP sorts before S001.MOD, so it is the first entry and the opening Enter lands on it.
  std::filesystem::copy_file(std::filesystem::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP",
                             world.root() / "MODS" / "A.ZIP");
  struct Case {
    const char* typed;
    const char* listed;  // the first row after N
  } cases[] = {{"C:\\OTHER", "S001.MOD"}, {"C:\\MODS\\$ARC", "A.ZIP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ShellRun run = world.run({"-ns", "C:\\MODS"},
                             std::string("Enter Dump \"N") + c.typed + "\" Enter Dump Esc");
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0].textAt(48, 55, 19), "zoom out of archive");
    // The second case typed this very folder, so finding it gone explains why MODS, with A.ZIP
    // first, is listed instead.
    EXPECT_FALSE(std::filesystem::exists(world.root() / "MODS" / "$ARC"));
    const std::string listed = c.listed;
    EXPECT_EQ(run.dumps[1].textAt(4, 6, static_cast<int>(listed.size())), listed);
    // The help for Esc has changed from zooming out to quitting, which shows the archive view was
    // really left and not just relisted.
    EXPECT_EQ(run.dumps[1].textAt(48, 54, 5), " quit");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.screen.textAt(3, 20, 9), "Thank you");
  }
}

// The settings file must come back byte for byte as it was, apart from byte 21.
TEST(Quit, EscSavesSettingsWithSwapCountZeroAndLeavesTheNotice) {
  ShellWorld world = worldWith(3);
  ShellRun run = world.run({"C:\\MODS"}, "Esc");
  EXPECT_EQ(run.exitStatus, 0);
  std::string expected = settingsBytes();
  expected[21] = 0;
  EXPECT_EQ(world.read("HOME/VORIREVA.CFG"), expected);
  ASSERT_TRUE(run.screen.valid());
  EXPECT_EQ(run.screen.rows, 50);
  EXPECT_EQ(run.screen.textAt(3, 20, 38), "Thank you for using ZEM Shell with ZEM");
  // The notice starts in column 20, so column 41 is inside the first ZEM, which has its own
  // colour.
  EXPECT_EQ(run.screen.attributeAt(3, 41), 10);
  EXPECT_EQ(run.screen.attributeAt(1, 1), 15 + 16 * 4);
}

TEST(Quit, RemovesLeftoverListAndBatchFiles) {
  ShellWorld world = worldWith(3);
  world.write("HOME/VORIREVA.@@@", "C:\\MODS\\S001.MOD\r\n");
  world.write("HOME/ZSWAP.BAT", "@MODE CON: LINES= 50 \r\n");
  ShellRun run = world.run({"C:\\MODS"}, "Esc");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(std::filesystem::exists(world.home() / "VORIREVA.@@@"));
  EXPECT_FALSE(std::filesystem::exists(world.home() / "ZSWAP.BAT"));
}

// Without Esc the script ends while the shell still waits for a key. The exit status tells this
// from a normal quit, and the last screen is still the list, with the bar one row down from row 4.
TEST(Quit, KeysRunningOutEndWithStatusThree) {
  ShellWorld world = worldWith(3);
  ShellRun run = world.run({"C:\\MODS"}, "Down");
  EXPECT_EQ(run.exitStatus, 3);
  ASSERT_TRUE(run.screen.valid());
  EXPECT_EQ(barRow(run.screen), 5);
}

}  // namespace
}  // namespace zem::testing::browsing_test

namespace zem::testing::browsing_test {
namespace {

// A saved list as the shell reads it back: the folder, -1 for an archive view or 0 for a plain
// one, an empty line, then name, number and quoted title for each song. B comes before A so that a
// restore without sorting shows, and the quotes keep the comma inside B's title.
std::string stateFile(const std::string& path, bool archive) {
  return path + "\r\n" + (archive ? "-1 " : " 0 ") + "\r\n\r\n" +
         "B.MOD\r\n 12 \r\n\"Second, with a comma    \"\r\n" +
         "A.MOD\r\n 3 \r\n\"First                   \"\r\n";
}

TEST(SwapState, AStateFileIsRestoredSortedAndRemoved) {
  ShellWorld world = worldWith(2);
  world.write("OTHER/X.MOD", modFile("x"));
  world.write("HOME/VORIREVA.$$2", stateFile("C:\\OTHER\\", false));
  ShellRun run = world.run({"C:\\MODS"}, "Dump Esc");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].textAt(4, 6, 5), "A.MOD");
  EXPECT_EQ(run.dumps[0].textAt(5, 6, 5), "B.MOD");
  EXPECT_EQ(run.dumps[0].textAt(5, 24, 24), "Second, with a comma    ");
  EXPECT_FALSE(std::filesystem::exists(world.home() / "VORIREVA.$$2"));
}

// The shell starts without arguments, so the folder too comes from the state file. The first Esc
// must replace the restored names with those really in MODS; only the second one quits.
TEST(SwapState, EscLeavesARestoredArchiveViewThenQuits) {
  ShellWorld world = worldWith(2);
  world.write("HOME/VORIREVA.$$2", stateFile("C:\\MODS\\", true));
  ShellRun run = world.run({}, "Dump Esc Dump Esc");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].textAt(48, 55, 19), "zoom out of archive");
  EXPECT_EQ(run.dumps[1].textAt(4, 6, 8), "S001.MOD");  // the folder read again
  EXPECT_EQ(run.dumps[1].textAt(48, 54, 5), " quit");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.screen.textAt(3, 20, 9), "Thank you");
}

}  // namespace
}  // namespace zem::testing::browsing_test
