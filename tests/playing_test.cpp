// Playing songs from the shell through the real launch: direct runs under -ns, and the
// swap cycle through the real ZEMSSWAP.COM, COMMAND.COM interpreter and player.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "demo/demo_songs.h"
#include "shell_run.h"

namespace zem::testing::playing_test {
namespace {

constexpr size_t kHeightOffset = 8;
constexpr size_t kSwapCountOffset = 21;

// The delivered settings with the given screen height, swap counter and player path.
std::string settingsWith(int height, int swapCount, const std::string& playerPath = "ZEM.EXE") {
  std::string bytes(23, '\0');
  const int delivered[] = {0, 0, 0, 0, 44, 0, 0, 64, 1, 64, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 11};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(delivered[i]);
  bytes[kHeightOffset] = static_cast<char>(height);
  bytes[kSwapCountOffset] = static_cast<char>(swapCount);
  return bytes + playerPath;
}

// C:\MODS with two real songs, SONG1.MOD and SONG4.STM, rendered for one second each.
ShellWorld worldWithSongs(int height = 50, int swapCount = 0) {
  ShellWorld world;
  world.write("HOME/VORIREVA.CFG", settingsWith(height, swapCount));
  for (const auto& song : demo::demoSongFiles())
    if (song.name == "SONG1.MOD" || song.name == "SONG4.STM") world.write("MODS/" + song.name, song.bytes);
  world.environment["ZEM_SECONDS"] = "1";
  world.environment["ZEM_OUTPUT"] = "wav:" + (world.root() / "played.wav").string();
  return world;
}

int swapCountIn(const ShellWorld& world) {
  return static_cast<unsigned char>(world.read("HOME/VORIREVA.CFG").at(kSwapCountOffset));
}

bool exists(const ShellWorld& world, const std::string& relative) {
  return std::filesystem::exists(world.root() / relative);
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Playing, DirectRunLeavesNoSwapFilesAndTheSameList) {
  ShellWorld world = worldWithSongs();
  std::string settings = world.read("HOME/VORIREVA.CFG");
  ShellRun run = world.run({"-ns", "C:\\MODS"}, "Down Enter Dump");
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_NE(run.output.find("Playing 1 of 1: C:\\MODS\\SONG4.STM"), std::string::npos) << run.output;
  EXPECT_GT(std::filesystem::file_size(world.root() / "played.wav"), 44u);
  EXPECT_FALSE(exists(world, "HOME/ZSWAP.BAT"));
  EXPECT_FALSE(exists(world, "HOME/VORIREVA.$$2"));
  EXPECT_EQ(world.read("HOME/VORIREVA.CFG"), settings);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].textAt(5, 6, 9), "SONG4.STM");
  EXPECT_EQ(run.dumps[0].attributeAt(5, 6), 127);  // the bar stays on the song played
}

TEST(Playing, DirectPlayOfTheTagsRemovesTheListFileAndKeepsTheTags) {
  ShellWorld world = worldWithSongs();
  ShellRun run = world.run({"-ns", "C:\\MODS"}, "Down Space Up Space Enter Dump");
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_NE(run.output.find("Playing 1 of 2: C:\\MODS\\SONG4.STM"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Playing 2 of 2: C:\\MODS\\SONG1.MOD"), std::string::npos) << run.output;
  EXPECT_FALSE(exists(world, "HOME/VORIREVA.@@@"));
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].textAt(4, 3, 3), "2  ");
  EXPECT_EQ(run.dumps[0].textAt(5, 3, 3), "1  ");
}

// Two songs through the swapper: the shell ends, the swapper plays and starts it again
// on the restored list, and the key script goes on where it stopped.
TEST(Playing, SwapCycleComesBackToTheListAndCounts) {
  ShellWorld world = worldWithSongs();
  ShellRun run = world.run({"C:\\MODS"}, "Enter Dump Down Enter");
  EXPECT_EQ(run.exitStatus, 3);  // the keys ran out in the third run of the shell
  EXPECT_EQ(occurrences(run.output, "Playing 1 of 1: C:\\MODS\\SONG1.MOD"), 1u) << run.output;
  EXPECT_EQ(occurrences(run.output, "Playing 1 of 1: C:\\MODS\\SONG4.STM"), 1u) << run.output;
  EXPECT_EQ(swapCountIn(world), 2);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].textAt(4, 6, 9), "SONG1.MOD");
  EXPECT_EQ(run.dumps[0].textAt(5, 6, 9), "SONG4.STM");
  EXPECT_FALSE(exists(world, "HOME/VORIREVA.$$2"));  // read and removed by the restore
}

// C:\MODS with `count` real songs S001.MOD ..., the delivered settings, rendered for a
// second each.
ShellWorld albumOf(int count) {
  ShellWorld world;
  std::string bytes;
  for (const auto& song : demo::demoSongFiles())
    if (song.name == "SONG1.MOD") bytes = song.bytes;
  for (int k = 1; k <= count; ++k) {
    std::string number = std::to_string(k);
    world.write("MODS/S" + std::string(3 - number.size(), '0') + number + ".MOD", bytes);
  }
  world.environment["ZEM_SECONDS"] = "1";
  world.environment["ZEM_OUTPUT"] = "null";
  return world;
}

std::string downs(int count) {
  std::string keys;
  for (int k = 0; k < count; ++k) keys += "Down ";
  return keys;
}

// The bar on `name` at page row `row`.
void expectBar(const ScreenDump& screen, int row, const std::string& name) {
  EXPECT_EQ(screen.textAt(3 + row, 6, static_cast<int>(name.size())), name);
  EXPECT_EQ(screen.attributeAt(3 + row, 6), 127) << name;
}

// Through the real swapper the list comes back where it was left: on the song played, on
// its page row, and with the tags; a tagged list comes back on the song it ended on.
TEST(Playing, TheListComesBackWhereItWasLeft) {
  ShellWorld world = albumOf(300);
  ShellRun run = world.run({"C:\\MODS"}, downs(149) + "Enter Dump Down Enter Dump");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(occurrences(run.output, "Playing 1 of 1: C:\\MODS\\S150.MOD"), 1u) << run.output;
  EXPECT_EQ(occurrences(run.output, "Playing 1 of 1: C:\\MODS\\S151.MOD"), 1u) << run.output;
  expectBar(run.dumps[0], 40, "S150.MOD");
  expectBar(run.dumps[1], 40, "S151.MOD");
  EXPECT_EQ(run.dumps[1].textAt(4, 6, 8), "S112.MOD");  // the page as it was

  ShellWorld tagged = albumOf(5);
  ShellRun list = tagged.run({"C:\\MODS"}, "Space Space Space Home Enter Dump");
  ASSERT_EQ(list.dumps.size(), 1u);
  EXPECT_NE(list.output.find("Playing 3 of 3: C:\\MODS\\S003.MOD"), std::string::npos) << list.output;
  expectBar(list.dumps[0], 3, "S003.MOD");
  for (auto [row, tag] : {std::pair{4, "1  "}, {5, "2  "}, {6, "3  "}, {7, "   "}})
    EXPECT_EQ(list.dumps[0].textAt(row, 3, 3), tag) << row;
  for (const char* left : {"HOME/VORIREVA.$$2", "HOME/VORIREVA.$$3", "HOME/VORIREVA.$$4"})
    EXPECT_FALSE(exists(tagged, left)) << left;
}

// P plays the folder from the selected song on, as an album, and the list comes back on
// the last song; under -ns too.
TEST(Playing, PPlaysOnFromTheSelectedSong) {
  for (const char* option : {"", "-ns"}) {
    ShellWorld world = albumOf(12);
    std::vector<std::string> arguments = {"C:\\MODS"};
    if (*option) arguments.insert(arguments.begin(), option);
    ShellRun run = world.run(arguments, downs(9) + "\"P\" Dump");
    size_t at = 0;
    for (const char* played : {"Playing 1 of 3: C:\\MODS\\S010.MOD", "Playing 2 of 3: C:\\MODS\\S011.MOD",
                               "Playing 3 of 3: C:\\MODS\\S012.MOD"}) {
      at = run.output.find(played, at);
      EXPECT_NE(at, std::string::npos) << option << " " << played << "\n" << run.output;
    }
    EXPECT_EQ(occurrences(run.output, "Playing "), 3u) << run.output;
    ASSERT_EQ(run.dumps.size(), 1u) << option;
    expectBar(run.dumps[0], 12, "S012.MOD");
    // Removed after a direct play; a swap-out leaves it, as it leaves a tagged list's.
    if (*option) {
      EXPECT_FALSE(exists(world, "HOME/VORIREVA.@@@"));
    }
  }
}

TEST(Playing, QuitAfterASwapEndsTheCycle) {
  ShellWorld world = worldWithSongs();
  ShellRun run = world.run({"C:\\MODS"}, "Enter Esc");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(occurrences(run.output, "Playing 1 of 1"), 1u) << run.output;
  EXPECT_EQ(swapCountIn(world), 0);
  EXPECT_FALSE(exists(world, "HOME/ZSWAP.BAT"));
  EXPECT_FALSE(exists(world, "keys.txt.place"));
  EXPECT_EQ(run.screen.textAt(3, 20, 20), "Thank you for using ");
}

// A run killed inside a cycle leaves the counter above 0 with no swapper waiting: the
// next start still plays, starting the swapper itself.
TEST(Playing, ACounterLeftByACrashStillPlays) {
  ShellWorld world = worldWithSongs(50, 3);
  ShellRun run = world.run({"C:\\MODS"}, "Enter Esc");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(occurrences(run.output, "Playing 1 of 1: C:\\MODS\\SONG1.MOD"), 1u) << run.output;
  EXPECT_EQ(swapCountIn(world), 0);
}

// A player of the user's own, named by a DOS path after "Run:": it gets host paths,
// and sees the rows the launch set, through the swapper and directly.
TEST(Playing, AHostPlayerGetsHostPathsAndTheLaunchRows) {
  for (const char* option : {"", "-ns"}) {
    ShellWorld world = worldWithSongs();
    world.write("HOME/VORIREVA.CFG", settingsWith(43, 0, "C:\\HOME\\ROWS.SH"));
    auto script = world.write("HOME/ROWS.SH", "#!/bin/sh\necho \"rows=$VORIREVA_ROWS song=$1\"\n");
    ::chmod(script.c_str(), 0755);
    std::vector<std::string> arguments{"C:\\MODS"};
    if (*option) arguments.insert(arguments.begin(), option);
    ShellRun run = world.run(arguments, "Enter");
    EXPECT_NE(run.output.find("rows=43 song=" + (world.root() / "MODS" / "SONG1.MOD").string()),
              std::string::npos)
        << option << ": " << run.output;
  }
}

}  // namespace
}  // namespace zem::testing::playing_test
