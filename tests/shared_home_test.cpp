// One home, one session: a second shell started in a home that a session (with or without
// its swapper) still uses is refused, and a session that died leaves the home free.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "demo/demo_songs.h"
#include "shell_run.h"

namespace zem::testing::shared_home_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefusal = "Error: Another VORIREVA is running in C:\\HOME!";

// The delivered settings with a player of the test's own, named by a DOS path.
std::string settingsWithPlayer(const std::string& playerPath) {
  const int delivered[] = {0, 0, 0, 0, 44, 0, 0, 64, 50, 64, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 11};
  std::string bytes;
  for (int b : delivered) bytes += static_cast<char>(b);
  return bytes + playerPath;
}

// C:\MODS and C:\OTHER with one real song each; the player is HOME/PLAYER.SH, running
// `script` while the first session waits for it.
ShellWorld worldWithPlayer(const std::string& script) {
  ShellWorld world;
  world.write("HOME/VORIREVA.CFG", settingsWithPlayer("C:\\HOME\\PLAYER.SH"));
  for (const auto& song : demo::demoSongFiles()) {
    if (song.name == "SONG1.MOD") world.write("MODS/" + song.name, song.bytes);
    if (song.name == "SONG4.STM") world.write("OTHER/" + song.name, song.bytes);
  }
  ::chmod(world.write("HOME/PLAYER.SH", "#!/bin/sh\n" + script).c_str(), 0755);
  return world;
}

std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// The player starts a second shell in the same home, on another folder, with keys of its
// own that would quit it (and so end the first session's swap cycle) if it ran.
TEST(SharedHome, ASecondShellInAHomeInUseIsRefusedAndTheFirstComesBack) {
  for (const char* option : {"", "-ns"}) {
    SCOPED_TRACE(*option ? option : "through the swapper");
    // The player runs with the first session's environment, HOME being C: of the world.
    ShellWorld world = worldWithPlayer(
        "VORIREVA_KEYS=$HOME/second.keys VORIREVA_SCREEN=$HOME/second.screen " +
        std::string(VORIREVA_BUILD_DIR) + "/vorireva 'C:\\OTHER' > $HOME/second.out\n" +
        "echo $? > $HOME/second.status\n" + "ls -l /proc/$$/fd/ > $HOME/player.fds\n");
    world.write("second.keys", "Dump Esc");
    const std::set<std::string> before = entriesOf(world.home());
    std::vector<std::string> arguments{"C:\\MODS"};
    if (*option) arguments.insert(arguments.begin(), option);

    ShellRun first = world.run(arguments, "Enter Dump Esc");
    EXPECT_EQ(world.read("second.out"), kRefusal);
    EXPECT_EQ(world.read("second.status"), "1\n");
    EXPECT_FALSE(fs::exists(world.root() / "second.screen.1"));  // it never drew its list
    EXPECT_EQ(first.exitStatus, 0);
    ASSERT_EQ(first.dumps.size(), 1u);
    EXPECT_EQ(first.dumps[0].textAt(4, 6, 9), "SONG1.MOD");  // its own folder, not C:\OTHER
    EXPECT_EQ(first.screen.textAt(3, 20, 9), "Thank you");
    // The player never holds the home: it could outlive the session.
    EXPECT_EQ(world.read("player.fds").find(".lock"), std::string::npos) << world.read("player.fds");

    // Whatever keeps the home taken stays out of its DOS listing.
    for (const std::string& name : entriesOf(world.home())) {
      if (before.count(name)) continue;
      EXPECT_EQ(name.front(), '.') << name;
    }
  }
}

// The player kills the process that waits for it: the shell itself under -ns, else the
// swapper that took its place. The next start in the same home is not held up.
TEST(SharedHome, ASessionThatWasKilledLeavesTheHomeFree) {
  for (const char* option : {"", "-ns"}) {
    SCOPED_TRACE(*option ? option : "through the swapper");
    ShellWorld world = worldWithPlayer("kill -9 $PPID\n");
    std::vector<std::string> arguments{"C:\\MODS"};
    if (*option) arguments.insert(arguments.begin(), option);
    ShellRun killed = world.run(arguments, "Enter");
    EXPECT_EQ(killed.exitStatus, 128 + 9);

    ShellRun next = world.run({"-ns", "C:\\MODS"}, "Dump Esc");
    EXPECT_EQ(next.exitStatus, 0) << next.output;
    ASSERT_EQ(next.dumps.size(), 1u);
    EXPECT_EQ(next.dumps[0].textAt(4, 6, 9), "SONG1.MOD");
  }
}

}  // namespace
}  // namespace zem::testing::shared_home_test
