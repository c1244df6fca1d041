// The shell needs a terminal to draw in: without one (a pipe, /dev/null, a terminal type
// that takes no escape sequences) it says so on stderr and ends before it touches the
// home; in a real terminal it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "pty_shell.h"
#include "song_folders.h"

namespace zem::testing::no_terminal_test {
namespace {

namespace fs = std::filesystem;

// As the pty shows it, its line ends turned into "\r\n".
constexpr const char* kNeedsATerminal =
    "vorireva: needs a terminal of 80 x 50, or the window (zem-shell --window,\r\n"
    "or scripts/run.sh --window), or VORIREVA_KEYS=FILE for a scripted run.\r\n";

// Every file and folder below the world's root with a hash of its bytes: what a run
// changed.
std::map<std::string, std::size_t> filesOf(const ShellWorld& world) {
  std::map<std::string, std::size_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(world.root())) {
    const std::string name = fs::relative(entry.path(), world.root()).string();
    files[name] = entry.is_regular_file() ? std::hash<std::string>{}(world.read(name)) : 0;
  }
  return files;
}

TEST(NoTerminal, SaysWhatItNeedsAndTouchesNothing) {
  struct Case {
    const char* what;
    const char* term;    // "" for none at all
    const char* around;  // how the shell is started in the terminal, "" for plainly
    bool starts;
  };
  const Case cases[] = {
      // cat copies whatever the shell writes into the pipe on to the terminal.
      {"stdout a pipe", "xterm", R"("$0" "$@" | cat; exit ${PIPESTATUS[0]})", false},
      {"stdin /dev/null", "xterm", R"(exec "$0" "$@" </dev/null)", false},
      {"TERM=dumb", "dumb", "", false},
      {"TERM unset", "", "", false},
      {"a terminal", "xterm", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellWorld world = worldWith(2);
    const auto before = filesOf(world);
    PtyShell shell(world, 50, {"-ns", "C:\\MODS"}, {{"TERM", c.term}}, c.around);
    if (c.starts) {
      ASSERT_TRUE(shell.waitFor(" DOS Shell")) << shell.output();
      shell.send("\x1b");
      EXPECT_EQ(shell.exitStatus(), 0);
      continue;
    }
    EXPECT_EQ(shell.exitStatus(), 1);
    EXPECT_EQ(shell.output(), kNeedsATerminal);
    EXPECT_EQ(filesOf(world), before);
  }
}

}  // namespace
}  // namespace zem::testing::no_terminal_test
