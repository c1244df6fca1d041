// Copy, delete and rename, and archives opened as directories, through the real shell,
// interpreter and archivers: what the list shows afterwards and what is left on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "demo/demo_songs.h"
#include "shell_run.h"

namespace zem::testing::files_test {
namespace {

namespace fs = std::filesystem;

std::string modFile(const std::string& title) {
  std::string bytes = title;
  bytes.resize(2048, '\0');
  return bytes;
}

// C:\MODS with A.MOD, B.MOD, ... and an empty C:\OUT.
ShellWorld worldWith(int songs) {
  ShellWorld world;
  for (int k = 0; k < songs; ++k) {
    std::string name(1, static_cast<char>('A' + k));
    world.write("MODS/" + name + ".MOD", modFile("Tune " + name));
  }
  fs::create_directories(world.root() / "OUT");
  return world;
}

// A module that does not compress, so that an archive of it is over 1 KB.
std::string noisyModFile(const std::string& title) {
  std::string bytes = modFile(title);
  uint32_t state = 12345;
  for (size_t i = 40; i < bytes.size(); ++i) {
    state = state * 1103515245 + 12345;
    bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::set<std::string> filesIn(const ShellWorld& world, const std::string& folder) {
  std::set<std::string> names;
  if (!fs::exists(world.root() / folder)) return names;
  for (const auto& entry : fs::directory_iterator(world.root() / folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The file names of the list, rows 4 on, until the first empty row.
std::vector<std::string> listed(const ScreenDump& screen) {
  std::vector<std::string> names;
  for (int row = 4; row <= 43; ++row) {
    std::string name = screen.textAt(row, 6, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

std::string tagAt(const ScreenDump& screen, int row) {
  std::string tag = screen.textAt(row, 3, 3);
  tag.erase(tag.find_last_not_of(' ') + 1);
  return tag;
}

constexpr int kBarAttribute = 127;

TEST(Files, CopyDeleteAndRenameCases) {
  struct Case {
    const char* what;
    int songs;
    const char* keys;
    std::set<std::string> mods, out;
    std::vector<std::string> list, tags;  // the list and its tag margin at the Dump
  } cases[] = {
      {"single copy", 2, R"(Down "C" "C:\OUT" Enter Dump)", {"A.MOD", "B.MOD"}, {"B.MOD"},
       {"A.MOD", "B.MOD"}, {"", ""}},
      {"three tagged copies", 4, R"(Space Space Space "C" "Y" "C:\OUT\" Enter Dump)",
       {"A.MOD", "B.MOD", "C.MOD", "D.MOD"}, {"A.MOD", "B.MOD", "C.MOD"},
       {"A.MOD", "B.MOD", "C.MOD", "D.MOD"}, {"", "", "", ""}},
      {"tags answered N copy the selected file", 3, R"(Space Space Home "C" "N" "C:\OUT" Enter Dump)",
       {"A.MOD", "B.MOD", "C.MOD"}, {"A.MOD"}, {"A.MOD", "B.MOD", "C.MOD"}, {"1", "2", ""}},
      {"empty replies", 2, R"("C" Enter Space "C" "Y" Enter "D" "N" "N" "R" Enter Dump)", {"A.MOD", "B.MOD"}, {},
       {"A.MOD", "B.MOD"}, {"1", ""}},
      {"tags 3, 1, 4 deleted", 5, R"(Down Down Space Home Space Down Down Space "D" "Y" Dump)",
       {"B.MOD", "E.MOD"}, {}, {"B.MOD", "E.MOD"}, {"", ""}},
      {"a tagged file deleted alone", 3, R"(Space Space Space Up "D" "N" "Y" Dump)", {"A.MOD", "C.MOD"}, {},
       {"A.MOD", "C.MOD"}, {"1", "2"}},
      {"rename sorts again", 3, R"("R" "zed.mod" Enter Dump)", {"B.MOD", "C.MOD", "zed.mod"}, {},
       {"B.MOD", "C.MOD", "ZED.MOD"}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    ShellWorld world = worldWith(c.songs);
    ShellRun run = world.run({"-ns", "C:\\MODS"}, c.keys);
    EXPECT_EQ(filesIn(world, "MODS"), c.mods) << c.what;
    EXPECT_EQ(filesIn(world, "OUT"), c.out) << c.what;
    ASSERT_EQ(run.dumps.size(), 1u) << c.what;
    EXPECT_EQ(listed(run.dumps[0]), c.list) << c.what;
    for (size_t k = 0; k < c.tags.size(); ++k)
      EXPECT_EQ(tagAt(run.dumps[0], 4 + static_cast<int>(k)), c.tags[k]) << c.what << " entry " << k + 1;
  }
}

// The bar stays on its row after a rename moves the entry; the file is listed by its
// new name until the next scan.
TEST(Files, RenameKeepsTheBarRowAndASingleDeleteKeepsTwentyTags) {
  ShellWorld world = worldWith(3);
  ShellRun rename = world.run({"-ns", "C:\\MODS"}, R"("R" "zed.mod" Enter Dump)");
  EXPECT_EQ(rename.dumps.at(0).attributeAt(4, 6), kBarAttribute);
  EXPECT_EQ(rename.dumps.at(0).textAt(4, 6, 5), "B.MOD");

  ShellWorld many = worldWith(21);
  ShellRun run = many.run({"-ns", "C:\\MODS"}, R"("T" Space Home "I" "D" "N" "Y" Dump)");
  EXPECT_EQ(filesIn(many, "MODS").count("A.MOD"), 0u);
  EXPECT_EQ(filesIn(many, "MODS").size(), 20u);
  const ScreenDump& screen = run.dumps.at(0);
  for (int row = 4; row < 24; ++row) EXPECT_EQ(tagAt(screen, row), std::to_string(row - 3)) << row;
}

TEST(Files, DeletingTheLastFileLeavesThePlaceholder) {
  ShellWorld world = worldWith(1);
  ShellRun run = world.run({"-ns", "C:\\MODS"}, R"("D" "Y" Dump)");
  EXPECT_TRUE(filesIn(world, "MODS").empty());
  EXPECT_EQ(run.dumps.at(0).textAt(4, 24, 15), "No songs found.");
}

// The demo archives: a ZIP made by zip, an ARJ made by arj and our own LZH.
TEST(Files, ZoomIntoEachArchiveAndOutAgain) {
  ShellWorld world;
  fs::create_directories(world.root() / "MODS");
  fs::path demo = fs::path(VORIREVA_BUILD_DIR) / "demo";
  for (const char* archive : {"DEMOS.ZIP", "tracker_classics.arj", "DEMOS.LZH"})
    fs::copy_file(demo / archive, world.root() / "MODS" / archive);
  ShellRun plain = world.run({"-ns", "C:\\MODS"}, "Dump");
  std::vector<std::string> parent = listed(plain.dumps.at(0));
  for (const char* archive : {"DEMOS.ZIP", "TRACKE~1.ARJ", "DEMOS.LZH"}) {
    int row = 4 + static_cast<int>(std::find(parent.begin(), parent.end(), archive) - parent.begin());
    std::string keys;
    for (int k = 4; k < row; ++k) keys += "Down ";
    ShellRun run = world.run({"-ns", "C:\\MODS"}, keys + "Enter Dump Esc Dump");
    ASSERT_EQ(run.dumps.size(), 2u) << archive;
    std::vector<std::string> inside = listed(run.dumps[0]);
    EXPECT_FALSE(inside.empty()) << archive;
    EXPECT_EQ(std::find(inside.begin(), inside.end(), archive), inside.end()) << archive;
    EXPECT_EQ(run.dumps[0].textAt(48, 55, 19), "zoom out of archive") << archive;
    EXPECT_EQ(listed(run.dumps[1]), parent) << archive;
    EXPECT_EQ(run.dumps[1].attributeAt(row, 6), kBarAttribute) << archive;  // back on it
    EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC")) << archive;
  }
}

TEST(Files, TaggedCopiesInsideAnArchiveThenOneRescan) {
  ShellWorld world;
  fs::create_directories(world.root() / "MODS");
  fs::create_directories(world.root() / "OUT");
  fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP", world.root() / "MODS" / "DEMOS.ZIP");
  ShellRun run = world.run({"-ns", "C:\\MODS"}, R"(Enter Dump "T" "C" "Y" "C:\OUT" Enter Dump Esc)");
  std::vector<std::string> inside = listed(run.dumps.at(0));
  ASSERT_GE(inside.size(), 2u);
  EXPECT_EQ(filesIn(world, "OUT").size(), inside.size());
  EXPECT_EQ(listed(run.dumps.at(1)), inside);
  for (int row = 4; row < 4 + static_cast<int>(inside.size()); ++row)
    EXPECT_EQ(tagAt(run.dumps[1], row), "") << row;  // the rescan emptied the tags
  EXPECT_EQ(run.dumps[1].attributeAt(4, 6), kBarAttribute);
}

// A ZIP made on a Mac holds __MACOSX/._name entries, an encrypted one would ask for a
// password, and a folder left by an earlier run holds an old file: none of them may
// keep $ARC alive or stop the shell.
TEST(Files, ArchivesThatOnceLeftTheFolderBehind) {
  ShellWorld world;
  world.write("MAKE/A.MOD", noisyModFile("Tune A"));
  world.write("MAKE/__MACOSX/._A.MOD", "resource fork");
  world.write("MAKE/SECRET.MOD", noisyModFile("Secret"));
  world.write("MODS/$ARC/OLD.MOD", modFile("Left over"));
  fs::path make = world.root() / "MAKE";
  // The password's check byte lets one wrong password in 256 through, to a bad CRC: the
  // encrypted archive is made again until the empty one the shell gives is refused.
  std::string zip = "cd " + make.string() + " && zip -q -r ../MODS/MAC.ZIP A.MOD __MACOSX" +
                    " && for try in $(seq 20); do rm -f ../MODS/SECRET.ZIP;" +
                    " zip -q -P secret ../MODS/SECRET.ZIP SECRET.MOD || exit 1;" +
                    " unzip -P '' -tqq ../MODS/SECRET.ZIP >/dev/null 2>&1; [ $? -eq 82 ] && exit 0;" +
                    " done; exit 1";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  ShellRun mac = world.run({"-ns", "C:\\MODS"}, "Enter Dump Esc Dump");  // MAC.ZIP first
  EXPECT_EQ(listed(mac.dumps.at(0)), std::vector<std::string>{"A.MOD"});  // OLD.MOD emptied
  EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC"));
  // The failed extraction is held on its screen until a key is pressed.
  ShellRun secret = world.run({"-ns", "C:\\MODS"}, "Down Enter Dump Space Dump Esc Dump");
  EXPECT_EQ(secret.dumps.at(0).textAt(3, 1, 24), "Press any key to return.");
  EXPECT_EQ(secret.dumps.at(1).textAt(4, 24, 15), "No songs found.");
  EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC"));
  EXPECT_EQ(listed(secret.dumps.at(2)), (std::vector<std::string>{"MAC.ZIP", "SECRET.ZIP"}));
}

// Read-only files in the extraction folder, one left there by an earlier run and one the
// archive holds: zooming in and out still empties and removes the folder.
TEST(Files, ReadOnlyFilesDoNotKeepTheExtractionFolder) {
  ShellWorld world;
  fs::permissions(world.write("MAKE/RO.MOD", noisyModFile("Read only")), fs::perms(0444));
  world.write("MAKE/RW.MOD", noisyModFile("Writable"));
  fs::permissions(world.write("MODS/$ARC/OLD.MOD", modFile("Left over")), fs::perms(0444));
  std::string zip =
      "cd " + (world.root() / "MAKE").string() + " && zip -q ../MODS/RO.ZIP RO.MOD RW.MOD";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  ShellRun run = world.run({"-ns", "C:\\MODS"}, "Enter Dump Esc Dump");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(listed(run.dumps[0]), (std::vector<std::string>{"RO.MOD", "RW.MOD"}));
  EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC")) << run.dumps[1].textAt(46, 3, 41);
  EXPECT_EQ(listed(run.dumps[1]), std::vector<std::string>{"RO.ZIP"});
}

// A rename the folder cannot take is refused before REN runs, so the list never shows a
// name that is not on the disk: the delete after it hits the file the user sees.
TEST(Files, RefusedRenamesLeaveTheListTrueForTheNextDelete) {
  struct Case {
    const char* what;
    const char* keys;
    const char* message;
    std::set<std::string> left;
  } cases[] = {
      {"a name another file has", R"("R" "B.MOD" Enter Dump "D" "Y" Dump)",
       "Not renamed: B.MOD is taken.", {"B.MOD", "C.MOD"}},
      {"a wildcard", R"("R" "*.mod" Enter Dump "D" "Y" Dump)",
       "Not renamed: not a valid DOS name.", {"B.MOD", "C.MOD"}},
      {"a blank", R"("R" "my new.mod" Enter Dump "D" "Y" Dump)",
       "Not renamed: not a valid DOS name.", {"B.MOD", "C.MOD"}},
  };
  for (const Case& c : cases) {
    ShellWorld world = worldWith(3);
    ShellRun run = world.run({"-ns", "C:\\MODS"}, c.keys);
    ASSERT_EQ(run.dumps.size(), 2u) << c.what;
    EXPECT_EQ(run.dumps[0].textAt(46, 3, int(std::string(c.message).size())), c.message) << c.what;
    EXPECT_EQ(listed(run.dumps[0]), (std::vector<std::string>{"A.MOD", "B.MOD", "C.MOD"})) << c.what;
    EXPECT_EQ(filesIn(world, "MODS"), c.left) << c.what;
    EXPECT_EQ(listed(run.dumps[1]), (std::vector<std::string>{"B.MOD", "C.MOD"})) << c.what;
  }
}

// Tags name files: after S the numbers stand on the songs tagged, and a tagged delete
// removes exactly those.
TEST(Files, TagsFollowTheirSongsThroughASort) {
  ShellWorld world;
  world.write("MODS/A.MOD", modFile("Zulu"));
  world.write("MODS/B.MOD", modFile("Yankee"));
  world.write("MODS/C.MOD", modFile("Xray"));
  ShellRun run = world.run({"-ns", "C:\\MODS"}, R"(Space Space "S" Dump "D" "Y" Dump)");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(listed(run.dumps[0]), (std::vector<std::string>{"C.MOD", "B.MOD", "A.MOD"}));
  EXPECT_EQ(tagAt(run.dumps[0], 4), "");
  EXPECT_EQ(tagAt(run.dumps[0], 5), "2");
  EXPECT_EQ(tagAt(run.dumps[0], 6), "1");
  EXPECT_EQ(filesIn(world, "MODS"), std::set<std::string>{"C.MOD"});
  EXPECT_EQ(listed(run.dumps[1]), std::vector<std::string>{"C.MOD"});
}

// Typed destinations are one argument each; a copy that fails keeps its messages on the
// screen until a key, and file work never swaps the shell out, so a tagged copy to a
// folder typed as O runs to its end.
TEST(Files, TypedDestinationsAndFailedCopies) {
  ShellWorld world = worldWith(2);
  fs::create_directories(world.root() / "MY DEST");
  fs::create_directories(world.home() / "O");
  ShellRun blank = world.run({"-ns", "C:\\MODS"}, R"("C" "C:\MY DEST\" Enter Dump)");
  EXPECT_EQ(filesIn(world, "MY DEST"), std::set<std::string>{"A.MOD"});
  EXPECT_FALSE(fs::exists(world.root() / "MY"));

  // A host path is no switch: it is the folder it names, or refused; nothing lands in
  // the shell's home.
  auto homeBefore = filesIn(world, "HOME");
  ShellRun nowhere = world.run({"-ns", "C:\\MODS"}, R"("C" "/tmp/nowhere" Enter Dump)");
  EXPECT_EQ(nowhere.dumps.at(0).textAt(46, 3, 27), "Not copied: no such folder:");
  const std::string out = (world.root() / "OUT").string();
  world.run({"-ns", "C:\\MODS"}, "\"C\" \"" + out + "\" Enter Dump");
  EXPECT_EQ(filesIn(world, "OUT"), std::set<std::string>{"A.MOD"});
  EXPECT_EQ(filesIn(world, "HOME"), homeBefore);

  ShellRun failed = world.run({"-ns", "C:\\MODS"}, R"("C" "C:\NOWHERE\" Enter Dump Space Dump)");
  ASSERT_EQ(failed.dumps.size(), 2u);
  EXPECT_EQ(failed.dumps[0].textAt(3, 1, 24), "Press any key to return.");
  EXPECT_NE(failed.output.find("Invalid directory"), std::string::npos) << failed.output;
  EXPECT_EQ(listed(failed.dumps[1]), (std::vector<std::string>{"A.MOD", "B.MOD"}));

  ShellRun swapper = world.run({"C:\\MODS"}, R"(Space Space "C" "Y" "O" Enter Dump)");
  EXPECT_EQ(filesIn(world, "HOME/O"), (std::set<std::string>{"A.MOD", "B.MOD"}));
  ASSERT_EQ(swapper.dumps.size(), 1u);
  EXPECT_EQ(tagAt(swapper.dumps[0], 4), "");  // the run ended and emptied the tags
  EXPECT_FALSE(fs::exists(world.home() / "ZSWAP.BAT"));
}

// A folder typed at N with a blank in its host name reaches the player as one song.
TEST(Files, ThePlayerGetsTheSongOfAFolderWithABlankAsOneArgument) {
  for (const char* folder : {"MY MUSIC", "MY  TWO"}) {
    ShellWorld world;
    fs::create_directories(world.root() / folder);
    fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "SONG1.MOD",
                  world.root() / folder / "SONG1.MOD");
    world.environment["ZEM_SECONDS"] = "1";
    ShellRun run = world.run({"-ns"}, std::string(R"("N" "C:\)") + folder + "\" Enter Enter Dump");
    EXPECT_NE(run.output.find(std::string("Playing 1 of 1: C:\\") + folder + "\\SONG1.MOD"),
              std::string::npos)
        << run.output;
  }
}

// In a folder this user may not write, Enter on an archive says so and the folder's list
// stays; Esc then quits as it does outside an archive.
TEST(Files, AnArchiveIsNotOpenedInAFolderThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a folder of mode 0555";
  ShellWorld world;
  fs::create_directories(world.root() / "MODS");
  fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP",
                world.root() / "MODS" / "DEMOS.ZIP");
  fs::permissions(world.root() / "MODS", fs::perms(0555));
  ShellRun run = world.run({"-ns", "C:\\MODS"}, "Enter Dump Esc");
  fs::permissions(world.root() / "MODS", fs::perms(0755));
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].textAt(46, 3, 30), "Cannot open the archive here: ");
  EXPECT_EQ(run.dumps[0].textAt(47, 3, 30), "this folder cannot be written.");
  EXPECT_EQ(listed(run.dumps[0]), std::vector<std::string>{"DEMOS.ZIP"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC"));
}

// Zoomed in, a song played through the swapper comes back to the archive's list, and
// Esc zooms out as usual.
TEST(Files, ArchiveModeSurvivesASwapOut) {
  ShellWorld world;
  fs::create_directories(world.root() / "MODS");
  fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP", world.root() / "MODS" / "DEMOS.ZIP");
  world.environment["ZEM_SECONDS"] = "1";
  ShellRun run = world.run({"C:\\MODS"}, "Enter Dump Enter Dump Esc Dump");
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_NE(run.output.find("Playing 1 of 1: C:\\MODS\\$ARC\\"), std::string::npos) << run.output;
  EXPECT_EQ(listed(run.dumps[1]), listed(run.dumps[0]));
  EXPECT_EQ(run.dumps[1].textAt(48, 55, 19), "zoom out of archive");
  EXPECT_EQ(listed(run.dumps[2]), std::vector<std::string>{"DEMOS.ZIP"});
  EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC"));
}


// A folder of the user's with a file in it, and C:\MODS with the demo ZIP beside a
// $ARC that is (or the fake unzip makes) a link to that folder.
ShellWorld worldWithLinkedExtractionFolder(bool linkedBeforeZoom) {
  ShellWorld world;
  world.write("PRECIOUS/KEEP.MOD", modFile("Keep me"));
  fs::create_directories(world.root() / "MODS");
  fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP", world.root() / "MODS" / "DEMOS.ZIP");
  if (linkedBeforeZoom) {
    fs::create_directory_symlink("../PRECIOUS", world.root() / "MODS" / "$ARC");
  } else {
    // Lists as unzip does, then, run in the staging folder inside $ARC to extract, puts a
    // link in $ARC's place.
    fs::path unzip = world.write("BIN/unzip",
                                 "#!/bin/sh\n[ \"$1\" = -Z ] && exec /usr/bin/unzip \"$@\"\n"
                                 "cd ../.. && mv '$ARC' OLDARC && ln -s ../PRECIOUS '$ARC'\n");
    fs::permissions(unzip, fs::perms(0755));
    world.environment["PATH"] = (world.root() / "BIN").string() + ":" + std::getenv("PATH");
  }
  return world;
}

// Whatever $ARC points to is the user's: a link there is never emptied, neither when
// found at zoom-in (the archive is not opened) nor when it appeared while zoomed in.
TEST(Files, AnExtractionFolderThatIsALinkIsNeverEmptied) {
  ShellWorld before = worldWithLinkedExtractionFolder(true);
  ShellRun refused = before.run({"-ns", "C:\\MODS"}, "Enter Dump Esc");
  ASSERT_EQ(refused.dumps.size(), 1u);
  EXPECT_EQ(refused.dumps[0].textAt(46, 3, 41), "Cannot open the archive here:            ");
  EXPECT_EQ(refused.dumps[0].textAt(47, 3, 41), "$ARC is a link, not a folder.            ");
  EXPECT_EQ(listed(refused.dumps[0]), std::vector<std::string>{"DEMOS.ZIP"});
  EXPECT_EQ(filesIn(before, "PRECIOUS"), std::set<std::string>{"KEEP.MOD"});
  EXPECT_TRUE(fs::is_symlink(before.root() / "MODS" / "$ARC"));

  ShellWorld during = worldWithLinkedExtractionFolder(false);
  ShellRun kept = during.run({"-ns", "C:\\MODS"}, "Enter Dump Esc Dump");
  ASSERT_EQ(kept.dumps.size(), 2u);
  EXPECT_EQ(filesIn(during, "PRECIOUS"), std::set<std::string>{"KEEP.MOD"});
  EXPECT_TRUE(fs::is_symlink(during.root() / "MODS" / "$ARC"));
  EXPECT_EQ(kept.dumps[1].textAt(46, 3, 41), "$ARC is kept: it is a link, not a folder.");
  EXPECT_EQ(listed(kept.dumps[1]), std::vector<std::string>{"DEMOS.ZIP"});
}

// A member name is the archive's text: arj says "Extracting NAME", and escape sequences
// in NAME must reach the terminal as glyphs, never retitle the window or clear the screen.
TEST(Files, ControlBytesInAMemberNameAreShownNotObeyed) {
  ShellWorld world;
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\x7f" "A.MOD";
  world.write("MAKE/" + hostile, noisyModFile("Hostile"));
  fs::create_directories(world.root() / "MODS");
  std::string arj = "cd " + (world.root() / "MAKE").string() + " && arj a ../MODS/HOSTILE.ARJ '*' > /dev/null";
  ASSERT_EQ(std::system(arj.c_str()), 0);
  ShellRun run = world.run({"-ns", "C:\\MODS"}, "Enter Dump Esc");
  ASSERT_NE(run.output.find("Extracting"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\u2190]0;owned\u2022\u2190[2J\u2302A.MOD"), std::string::npos) << run.output;
  for (char control : {'\x1b', '\x07', '\x7f', '\b'})
    EXPECT_EQ(run.output.find(control), std::string::npos) << int(control) << ": " << run.output;
  EXPECT_EQ(listed(run.dumps.at(0)).size(), 1u);
}

// A process that has ended, zombies included: a reparented child may wait unreaped.
bool processRuns(pid_t pid) {
  if (::kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  return close == std::string::npos || text.substr(close + 2, 1) != "Z";
}

// A process id that no process has now.
pid_t endedProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

ShellWorld worldWithDemoZip() {
  ShellWorld world;
  fs::create_directories(world.root() / "MODS");
  fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP", world.root() / "MODS" / "DEMOS.ZIP");
  return world;
}

// A staging folder of an extraction whose shell has ended goes at the next zoom in or
// out; one of a process still running is left to it.
TEST(Files, StagingFoldersOfEndedExtractionsAreRemoved) {
  struct Case {
    const char* what;
    pid_t owner;
    const char* keys;
    bool arcRemoved;
  } cases[] = {
      {"ended, zoom-in", endedProcess(), "Enter Dump Esc Dump", true},
      {"ended, zoom-out", endedProcess(), "Enter Dump Esc Dump", true},
      {"running", ::getpid(), "Enter Dump Esc Dump", false},
  };
  for (const Case& c : cases) {
    ShellWorld world = worldWithDemoZip();
    std::string staging = "MODS/$ARC/.zem-extract-" + std::to_string(c.owner) + "-AbC123";
    if (std::string(c.what).ends_with("zoom-out")) {
      // Appears while zoomed in, as one of a shell killed in another terminal would.
      fs::path unzip = world.write("BIN/unzip", "#!/bin/sh\nmkdir -p ../" + staging.substr(10) +
                                                    "/zem-extracted && exec /usr/bin/unzip \"$@\"\n");
      fs::permissions(unzip, fs::perms(0755));
      world.environment["PATH"] = (world.root() / "BIN").string() + ":" + std::getenv("PATH");
    } else {
      world.write(staging + "/zem-extracted/HALF.MOD", modFile("Half"));
    }
    ShellRun run = world.run({"-ns", "C:\\MODS"}, c.keys);
    ASSERT_EQ(run.dumps.size(), 2u) << c.what;
    EXPECT_FALSE(listed(run.dumps[0]).empty()) << c.what;
    EXPECT_EQ(fs::exists(world.root() / "MODS" / "$ARC"), !c.arcRemoved) << c.what;
    EXPECT_EQ(run.dumps[1].textAt(46, 3, 13) == "$ARC is kept:", !c.arcRemoved) << c.what;
  }
}

// The shell killed while unzip runs: unzip ends with it, and the next zoom-in and out
// in that folder leaves nothing behind.
TEST(Files, AnExtractionEndsWithAKilledShell) {
  ShellWorld world = worldWithDemoZip();
  const fs::path pids = world.root() / "PIDS";
  fs::path unzip = world.write("BIN/unzip", "#!/bin/sh\n[ \"$1\" = -Z ] && exec /usr/bin/unzip \"$@\"\n"
                                                "echo $$ $PPID > " + pids.string() +
                                                ".new && mv " + pids.string() + ".new " +
                                                pids.string() + "\nexec sleep 30\n");
  fs::permissions(unzip, fs::perms(0755));
  world.environment["PATH"] = (world.root() / "BIN").string() + ":" + std::getenv("PATH");
  std::thread shell([&] { world.run({"-ns", "C:\\MODS"}, "Enter Dump Esc"); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(pids) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  pid_t tool = 0, shellPid = 0;
  std::ifstream(pids) >> tool >> shellPid;
  ASSERT_GT(shellPid, 0);
  ::kill(shellPid, SIGKILL);
  shell.join();
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (processRuns(tool) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(processRuns(tool));
  if (processRuns(tool)) ::kill(tool, SIGKILL);

  world.environment.clear();
  ShellRun again = world.run({"-ns", "C:\\MODS"}, "Enter Dump Esc Dump");
  ASSERT_EQ(again.dumps.size(), 2u);
  EXPECT_FALSE(listed(again.dumps[0]).empty());
  EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC")) << again.dumps[1].textAt(46, 3, 41);
}

// An archive that declares more than the target's free space is not extracted: the
// refusal stands on the launch screen as the tool's own error would, and holds it.
TEST(Files, AnArchiveLargerThanTheFreeSpaceIsNotExtracted) {
  ShellWorld world;
  fs::create_directories(world.root() / "MODS");
  fs::path demo = fs::path(VORIREVA_BUILD_DIR) / "demo";
  for (const char* archive : {"DEMOS.ZIP", "tracker_classics.arj", "DEMOS.LZH"})
    fs::copy_file(demo / archive, world.root() / "MODS" / archive);
  world.environment["VORIREVA_TEST_FREE_SPACE"] = "1000";
  for (const char* keys : {"", "Down ", "Down Down "}) {
    ShellRun run = world.run({"-ns", "C:\\MODS"}, std::string(keys) + "Enter Dump Space Dump Esc");
    ASSERT_EQ(run.dumps.size(), 2u) << keys;
    EXPECT_EQ(run.dumps[0].textAt(3, 1, 24), "Press any key to return.") << keys;
    EXPECT_NE(run.output.find("Not enough disk space: the archive needs "), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Extracting"), std::string::npos) << run.output;
    EXPECT_EQ(run.dumps[1].textAt(4, 24, 15), "No songs found.") << keys;
    EXPECT_FALSE(fs::exists(world.root() / "MODS" / "$ARC")) << keys;
  }
}

}  // namespace
}  // namespace zem::testing::files_test
