// The keys that help to find one's way: F1, / and Backspace in the list, through the real
// shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "shell_run.h"
#include "song_folders.h"

namespace zem::testing::folder_keys_test {
namespace {

std::string messageLine(const ScreenDump& screen) { return screen.textAt(46, 3, 41); }

std::string padded(std::string text, size_t width = 41) {
  text.resize(width, ' ');
  return text;
}

// The help box covers the list and nothing else, and any key puts every cell back.
TEST(KeyHelp, F1ShowsEveryKeyOverTheListAndAnyKeyRestoresIt) {
  ShellWorld world = worldWith(3);
  ShellRun run = world.run({"C:\\MODS"}, "Down Dump F1 Dump \"x\" Dump Esc");
  ASSERT_EQ(run.dumps.size(), 3u);
  const ScreenDump& before = run.dumps[0];
  const ScreenDump& help = run.dumps[1];
  const ScreenDump& after = run.dumps[2];
  EXPECT_EQ(help.textAt(5, 3, 21), "Keys of the file list");
  EXPECT_EQ(help.attributeAt(5, 3), 14);
  std::string shown;  // the lines inside the frame, each after a line end
  for (int row = 4; row <= 43; ++row) shown += "\n" + help.textAt(row, 3, 44);
  for (const char* key : {"F1 ", "Backspace ", "/ ", "F ", "Esc ", "Tab Right", "letters "})
    EXPECT_NE(shown.find(std::string("\n") + key), std::string::npos) << key;
  EXPECT_EQ(help.textAt(4, 55, 10), before.textAt(4, 55, 10));  // the panel stays
  for (int row = 1; row <= 50; ++row) {
    EXPECT_EQ(after.rowText(row), before.rowText(row)) << row;
    EXPECT_EQ(after.attributes[row - 1], before.attributes[row - 1]) << row;
  }
  EXPECT_EQ(barRow(after), 5);
}

// "Title 5" is held by entry 5 on the first page, then by entry 50, which heads the
// second page; an empty reply looks again; a miss leaves the bar and says so.
TEST(Find, SlashMovesTheBarToTheNextTitleOrNameHoldingTheText) {
  ShellWorld world = worldWith(60);
  ShellRun run = world.run({"C:\\MODS"},
                           "\"/title 5\" Enter Dump \"/\" Enter Dump \"/s05\" Enter Dump "
                           "\"/\" Dump \"zzz\" Enter Dump Esc");
  ASSERT_EQ(run.dumps.size(), 5u);
  EXPECT_EQ(barRow(run.dumps[0]), 8);
  EXPECT_EQ(run.dumps[0].textAt(8, 6, 8), "S005.MOD");
  EXPECT_EQ(messageLine(run.dumps[0]), padded(""));
  EXPECT_EQ(barRow(run.dumps[1]), 4);
  EXPECT_EQ(run.dumps[1].textAt(4, 6, 8), "S050.MOD");
  EXPECT_EQ(barRow(run.dumps[2]), 5);  // by name: S051, the next after S050
  EXPECT_EQ(run.dumps[2].textAt(5, 6, 8), "S051.MOD");
  EXPECT_EQ(messageLine(run.dumps[3]), padded("Find: "));
  EXPECT_EQ(messageLine(run.dumps[4]), padded("Not found: zzz"));
  EXPECT_EQ(barRow(run.dumps[4]), 5);
  EXPECT_EQ(run.dumps[4].textAt(4, 6, 8), "S050.MOD");
}

// The search goes round past the last entry to the first.
TEST(Find, GoesRoundFromTheEnd) {
  ShellWorld world = worldWith(3);
  ShellRun run = world.run({"C:\\MODS"}, "End \"/TITLE\" Enter Dump Esc");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(barRow(run.dumps[0]), 4);
}

// Backspace climbs to the root, where it stays and says so; inside an archive it closes
// the archive, as Esc does, back in the archive's folder.
TEST(ParentFolder, BackspaceClimbsToTheRootAndLeavesAnArchive) {
  ShellWorld world = worldWith(2);
  makeSongs(world, "MODS/SUB", 3);
  ShellRun climb = world.run({"C:\\MODS\\SUB"},
                             "Dump Backspace Dump Backspace Dump Backspace Dump Esc");
  ASSERT_EQ(climb.dumps.size(), 4u);
  EXPECT_EQ(climb.dumps[0].textAt(6, 6, 8), "S003.MOD");
  EXPECT_EQ(climb.dumps[1].textAt(6, 6, 8), "        ");  // two songs in C:\MODS
  EXPECT_EQ(climb.dumps[1].textAt(5, 6, 8), "S002.MOD");
  EXPECT_EQ(barRow(climb.dumps[1]), 4);
  EXPECT_EQ(climb.dumps[2].textAt(4, 24, 15), "No songs found.");
  EXPECT_EQ(messageLine(climb.dumps[2]), padded(""));
  EXPECT_EQ(messageLine(climb.dumps[3]), padded("This is the drive's root folder."));
  EXPECT_EQ(climb.exitStatus, 0);

  std::filesystem::copy_file(std::filesystem::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP",
                             world.root() / "MODS" / "A.ZIP");
  ShellRun archive = world.run({"-ns", "C:\\MODS"}, "Enter Dump Backspace Dump Esc");
  ASSERT_EQ(archive.dumps.size(), 2u);
  EXPECT_EQ(archive.dumps[0].textAt(48, 55, 19), "zoom out of archive");
  EXPECT_EQ(archive.dumps[1].textAt(4, 6, 5), "A.ZIP");
  EXPECT_EQ(archive.dumps[1].textAt(48, 54, 5), " quit");
  EXPECT_FALSE(std::filesystem::exists(world.root() / "MODS" / "$ARC"));
  EXPECT_EQ(archive.exitStatus, 0);
}

// A tree of our making: 2,000 folders in MANY, one with a name of 100 characters, an
// empty one and one that cannot be read.
ShellWorld treeWorld() {
  ShellWorld world = worldWith(2);
  for (int k = 1; k <= 2000; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "D%04d", k);
    std::filesystem::create_directories(world.root() / "MODS" / "MANY" / name);
  }
  std::filesystem::create_directories(world.root() / "MODS" / ("a long folder " + std::string(86, 'x')));
  std::filesystem::create_directories(world.root() / "MODS" / "EMPTY");
  std::filesystem::create_directories(world.root() / "MODS" / "LOCKED" / "IN");
  std::filesystem::permissions(world.root() / "MODS" / "LOCKED", std::filesystem::perms::none);
  return world;
}

bool barOn(const ScreenDump& screen, int row) {
  return screen.attributeAt(row, 3) == kBarAttribute && screen.attributeAt(row, 14) == kBarAttribute;
}

TEST(FolderPicker, ListsScrollsClimbsAndOpensOverARealTree) {
  ShellWorld world = treeWorld();
  ShellRun run = world.run({"C:\\MODS\\MANY"},
                           "Dump \"F\" Dump End Dump Backspace Dump \"e\" Enter Dump \"F\" Dump "
                           "Esc Dump Esc");
  ASSERT_EQ(run.dumps.size(), 7u);
  const ScreenDump& many = run.dumps[1];
  EXPECT_EQ(many.textAt(4, 3, 14), "C:\\MODS\\MANY\\ ");
  EXPECT_EQ(many.attributeAt(4, 3), 14);
  EXPECT_EQ(many.textAt(6, 3, 3), ".. ");
  EXPECT_EQ(many.textAt(7, 3, 6), "D0001 ");
  EXPECT_EQ(many.textAt(43, 3, 6), "D0037 ");
  EXPECT_TRUE(barOn(many, 6));
  EXPECT_EQ(many.textAt(4, 55, 10), run.dumps[0].textAt(4, 55, 10));  // the panel stays
  const ScreenDump& end = run.dumps[2];
  EXPECT_EQ(end.textAt(43, 3, 6), "D2000 ");
  EXPECT_EQ(end.textAt(6, 3, 6), "D1963 ");
  EXPECT_TRUE(barOn(end, 43));
  const ScreenDump& parent = run.dumps[3];
  EXPECT_EQ(parent.textAt(4, 3, 9), "C:\\MODS\\ ");
  EXPECT_EQ(parent.textAt(7, 3, 32), "ALONGF~1     a long folder xxxxx");
  EXPECT_EQ(parent.textAt(7, 46, 1), "\u00bb");  // the host name goes on past the box
  EXPECT_EQ(parent.glyphAt(7, 48), U'\u2590');   // and the frame is whole
  EXPECT_EQ(parent.textAt(8, 3, 6), "EMPTY ");
  EXPECT_EQ(parent.textAt(9, 3, 7), "LOCKED ");
  EXPECT_EQ(parent.textAt(10, 3, 5), "MANY ");
  EXPECT_TRUE(barOn(parent, 10));  // on the folder just left
  const ScreenDump& empty = run.dumps[4];
  EXPECT_EQ(empty.textAt(4, 24, 15), "No songs found.");
  EXPECT_EQ(barRow(empty), 4);
  EXPECT_EQ(run.dumps[5].textAt(4, 3, 9), "C:\\MODS\\E");
  EXPECT_EQ(run.dumps[5].textAt(7, 3, 18), "(no folders in it)");
  for (int row = 1; row <= 50; ++row) {
    EXPECT_EQ(run.dumps[6].rowText(row), empty.rowText(row)) << row;
    EXPECT_EQ(run.dumps[6].attributes[row - 1], empty.attributes[row - 1]) << row;
  }
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(FolderPicker, AFolderThatCannotBeReadSaysSo) {
  ShellWorld world = treeWorld();
  ShellRun run = world.run({"C:\\MODS"}, "\"F\" \"l\" Enter Dump \"F\" Dump Enter Dump Esc");
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_EQ(run.dumps[1].textAt(4, 3, 16), "C:\\MODS\\LOCKED\\ ");
  EXPECT_EQ(run.dumps[1].textAt(6, 3, 3), ".. ");
  if (::geteuid() != 0) {  // root reads every folder
    EXPECT_EQ(run.dumps[1].textAt(7, 3, 28), "(this folder cannot be read)");
  }
  EXPECT_EQ(run.dumps[2].textAt(5, 6, 8), "S002.MOD");  // .. led back
  std::filesystem::permissions(world.root() / "MODS" / "LOCKED", std::filesystem::perms::owner_all);
}

std::string replyLine(const ScreenDump& screen) { return screen.textAt(46, 3, 41); }

// Tab in the N reply: the one folder beginning so, then the common beginning of several
// and one after another; a host path goes on with the host's names.
TEST(NewDirectoryReply, TabCompletesFolderNames) {
  ShellWorld world = treeWorld();
  std::filesystem::create_directories(world.root() / "MODS" / "MANX");
  ShellRun run = world.run({"C:\\MODS"},
                           "\"Nc:\\mo\" Tab Dump \"e\" Tab Dump Esc "
                           "\"N\\MODS\\MA\" Tab Dump Tab Dump Tab Dump Esc "
                           "\"N~/MODS/a\" Tab Dump Enter Dump Esc");
  ASSERT_EQ(run.dumps.size(), 7u);
  EXPECT_EQ(replyLine(run.dumps[0]), padded("Enter full new pathname: c:\\MODS\\"));
  EXPECT_EQ(replyLine(run.dumps[1]), padded("Enter full new pathname: c:\\MODS\\EMPTY\\"));
  EXPECT_EQ(replyLine(run.dumps[2]), padded("Enter full new pathname: \\MODS\\MAN"));
  EXPECT_EQ(replyLine(run.dumps[3]), padded("Enter full new pathname: \\MODS\\MANX"));
  EXPECT_EQ(replyLine(run.dumps[4]), padded("Enter full new pathname: \\MODS\\MANY"));
  // The field shows the end of a reply longer than itself.
  EXPECT_EQ(replyLine(run.dumps[5]), "Enter full new pathname: " + std::string(14, 'x') + "/ ");
  EXPECT_EQ(run.dumps[6].textAt(4, 24, 15), "No songs found.");
  EXPECT_EQ(run.exitStatus, 0);
}

// The folders shown come back with Up in an empty N reply, also in the next run, newest
// first and without the folder shown now; Down goes back towards the empty reply.
TEST(NewDirectoryReply, UpBringsBackTheFoldersOfEarlierRuns) {
  ShellWorld world = worldWith(2);
  makeSongs(world, "OTHER", 3);
  makeSongs(world, "THIRD", 4);
  world.run({"C:\\MODS"}, "\"NC:\\OTHER\" Enter \"N\\THIRD\" Enter Esc");
  const std::string kept = world.read(".local/state/vorireva/folders.txt");
  EXPECT_EQ(kept, "\\THIRD\\\r\nC:\\OTHER\\\r\nC:\\MODS\\\r\n");
  ShellRun run = world.run({"C:\\MODS"}, "\"N\" Up Dump Up Dump Up Dump Down Down Dump Up Enter Dump Esc");
  ASSERT_EQ(run.dumps.size(), 5u);
  EXPECT_EQ(replyLine(run.dumps[0]), padded("Enter full new pathname: \\THIRD\\"));
  EXPECT_EQ(replyLine(run.dumps[1]), padded("Enter full new pathname: C:\\OTHER\\"));
  EXPECT_EQ(replyLine(run.dumps[2]), padded("Enter full new pathname: C:\\OTHER\\"));
  EXPECT_EQ(replyLine(run.dumps[3]), padded("Enter full new pathname: "));
  EXPECT_EQ(run.dumps[4].textAt(7, 6, 8), "S004.MOD");
}

}  // namespace
}  // namespace zem::testing::folder_keys_test
