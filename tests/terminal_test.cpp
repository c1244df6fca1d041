// The shell in a real terminal: what the user sees, and the terminal given back intact.
#include <gtest/gtest.h>

#include "shell_run.h"
#include "tmux_session.h"

namespace zem::testing {
namespace {

std::string modFile(const std::string& title) {
  std::string bytes = title;
  bytes.resize(4096, '\0');
  return bytes;
}

// Runs the shell in the pane between two `stty -a` readings; "SHELL-<run>-ENDED" shows
// the end (typed with quotes inside, so the typed line itself never matches).
std::string shellCommand(const ShellWorld& world, const std::string& arguments, int run = 1) {
  std::string root = world.root().string();
  return "stty -a > " + root + "/before.txt; cd " + world.home().string() +
         " && VORIREVA_DRIVES=C=" + root + " " + VORIREVA_BUILD_DIR + "/vorireva " +
         arguments + "; stty -a > " + root + "/after.txt; echo SHELL-\"\"" + std::to_string(run) + "-ENDED";
}

TEST(Terminal, BrowseTagAndQuitLeavesNoticeAndTerminalIntact) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  world.write("MODS/ALPHA.MOD", modFile("Alpha Tune"));
  world.write("MODS/BETA.MOD", modFile("Beta Tune"));
  world.write("MODS/gamma long name.mod", modFile("Gamma Tune"));
  TmuxSession tmux;
  tmux.type(shellCommand(world, "C:\\\\MODS"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Gamma Tune")) << tmux.capture();
  std::string screen = tmux.capture(true);
  EXPECT_NE(screen.find("Zemtone Shell version 2.1"), std::string::npos);
  EXPECT_NE(screen.find("\u2584"), std::string::npos);  // box tops, glyph 220
  EXPECT_NE(screen.find("Alpha Tune"), std::string::npos);
  EXPECT_NE(screen.find("\x1b["), std::string::npos);  // colours reached the terminal

  tmux.key("Down");
  tmux.key("Down");
  tmux.key("Space");
  ASSERT_TRUE(tmux.waitFor("1  GAMMAL~1.MOD")) << tmux.capture();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  std::string end = tmux.capture();
  EXPECT_NE(end.find("Thank you for using ZEM Shell with ZEM"), std::string::npos) << end;
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
  EXPECT_FALSE(world.read("before.txt").empty());
}

TEST(Terminal, HelpScreenAndMissingFileMessage) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  TmuxSession tmux;
  tmux.type(shellCommand(world, "-?"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  std::string screen = tmux.capture(true);
  EXPECT_NE(screen.find("-ns    Disable swapper"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" Syntax: VORIREVA [options]"), std::string::npos);
  // tmux reports the banner's colours as bright yellow (93) on magenta (45).
  EXPECT_NE(screen.find("\x1b[93m\x1b[45m Zemtone Shell version 2.1"), std::string::npos)
      << screen;
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));

  std::filesystem::remove(world.home() / "ZEMSSWAP.COM");
  tmux.type("clear; " + shellCommand(world, "-ns", 2));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("SHELL-2-ENDED")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("Error: ZEMSSWAP.COM not found!SHELL-2-ENDED"),
            std::string::npos)
      << tmux.capture();
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
}

// The help screen comes before the shell chooses a height: it is drawn in the terminal as
// it is, even one smaller than 25 rows, and no other size is asked for.
TEST(Terminal, HelpScreenFitsASmallTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world;
  TmuxSession tmux(24);
  tmux.type(shellCommand(world, "/h"));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  std::string screen = tmux.capture();
  EXPECT_NE(screen.find("-ns    Disable swapper"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Please make the terminal"), std::string::npos) << screen;
}

}  // namespace
}  // namespace zem::testing
