// The keys that help to find one's way: F1, / and Backspace in the list, through the real
// shell.
#include <gtest/gtest.h>

#include <cstdio>

#include "shell_run.h"

namespace zem::testing {
namespace {

constexpr int kBarAttribute = 127;

// As delivered, sorted by name, swap count 3.
std::string settingsBytes() {
  int bytes[] = {0, 0, 0, 0, 44, 0, 0, 100, 50, 64, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 3, 11};
  std::string file;
  for (int b : bytes) file += static_cast<char>(b);
  return file + "ZEM.EXE";
}

std::string modFile(const std::string& title) {
  std::string bytes = title.substr(0, 20);
  bytes.resize(2048, '\0');
  return bytes;
}

void makeSongs(const ShellWorld& world, const std::string& folder, int count) {
  for (int k = 1; k <= count; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/S%03d.MOD", k);
    world.write(folder + name, modFile("Title " + std::to_string(k)));
  }
}

ShellWorld worldWith(int songs) {
  ShellWorld world;
  world.write("HOME/VORIREVA.CFG", settingsBytes());
  makeSongs(world, "MODS", songs);
  return world;
}

int barRow(const ScreenDump& screen) {
  for (int row = 4; row <= 43; ++row)
    if (screen.attributeAt(row, 6) == kBarAttribute && screen.attributeAt(row, 17) == kBarAttribute)
      return row;
  return 0;
}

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
  for (const char* key : {"F1 ", "Backspace ", "/ ", "F ", "Esc ", "Tab Right", "a letter"})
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

}  // namespace
}  // namespace zem::testing
