// A terminal that hangs up ends the shell as a quit does: the settings are saved, and no
// process of the terminal's session is left, a player started through the swapper
// included.
#include <gtest/gtest.h>
#include <signal.h>

#include "demo/demo_songs.h"
#include "pty_shell.h"

namespace zem::testing::hang_up_test {
namespace {

constexpr std::size_t kSoundCardOffset = 0;
constexpr std::size_t kSwapCountOffset = 21;
constexpr const char* kListShown = " DOS Shell";

// Until the shell has drawn all it has to draw for the keys sent.
void settle(const PtyShell& shell) {
  std::size_t seen = 0;
  PtyShell::eventually(5, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::exchange(seen, shell.output().size()) == seen;
  });
}

ShellWorld worldWithSongs() {
  ShellWorld world;
  for (const auto& song : demo::demoSongFiles())
    if (song.name == "SONG1.MOD" || song.name == "SONG4.STM") world.write("MODS/" + song.name, song.bytes);
  return world;
}

TEST(HangUp, TheShellSavesTheSettingsAndEnds) {
  struct Ending {
    const char* what;
    bool closeTerminal;  // else SIGHUP alone, the terminal still there
  };
  const Ending endings[] = {{"terminal closed", true}, {"SIGHUP", false}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    ShellWorld world = worldWithSongs();
    const std::string delivered = world.read("HOME/VORIREVA.CFG");
    PtyShell shell(world, 50, {"-ns", "C:\\MODS"});
    ASSERT_TRUE(shell.waitFor(kListShown)) << shell.output();
    shell.send("\t\r\x1b[B\r");  // into the panel: sound card 1
    settle(shell);
    EXPECT_EQ(world.read("HOME/VORIREVA.CFG"), delivered);  // nothing saved yet
    if (ending.closeTerminal) {
      shell.hangUp();
    } else {
      ::kill(shell.pid(), SIGHUP);
    }
    EXPECT_EQ(shell.exitStatus(), 128 + SIGHUP);
    const std::string saved = world.read("HOME/VORIREVA.CFG");
    ASSERT_EQ(saved.size(), delivered.size());
    EXPECT_NE(saved[kSoundCardOffset], delivered[kSoundCardOffset]);
    EXPECT_EQ(saved[kSwapCountOffset], 0);
    EXPECT_TRUE(shell.sessionProcesses().empty());
  }
}

// While a player or the DOS prompt runs, the hang-up ends it and what waits for it:
// swapped out, the swapper, which starts no shell again in the dead terminal; without
// the swapper, the shell, once its program has ended.
TEST(HangUp, NothingOfAProgramRunIsLeftRunning) {
  struct Run {
    const char* what;
    std::vector<std::string> arguments;
    const char* key;
    // What the program shows once it runs; without it, until its output settles (the
    // player's clock never lets it settle).
    const char* shown;
  };
  const Run runs[] = {
      {"a song through the swapper", {"C:\\MODS"}, "\r", "ZEM module player"},
      {"a song without the swapper", {"-ns", "C:\\MODS"}, "\r", "ZEM module player"},
      {"the DOS prompt", {"-ns", "C:\\MODS"}, "o", nullptr},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    ShellWorld world = worldWithSongs();
    PtyShell shell(world, 50, run.arguments, {{"ZEM_OUTPUT", "device:null"}, {"ZEM_SECONDS", "60"}});
    ASSERT_TRUE(shell.waitFor("Demo Tune One")) << shell.output();
    const std::size_t before = shell.output().size();
    shell.send(run.key);
    ASSERT_TRUE(PtyShell::eventually(10, [&] { return shell.sessionProcesses().size() >= 2; }));
    if (run.shown) {
      ASSERT_TRUE(shell.waitFor(run.shown, before)) << shell.output();
    } else {
      settle(shell);
    }
    shell.hangUp();
    EXPECT_TRUE(PtyShell::eventually(10, [&] { return shell.sessionProcesses().empty(); }))
        << shell.sessionProcesses().size() << " left";
    EXPECT_EQ(shell.exitStatus(), 128 + SIGHUP);
  }
}

}  // namespace
}  // namespace zem::testing::hang_up_test
