// The terminal keeps the size it had when the shell started: the shell asks for its 50
// rows, but once it ends only the start size is ever asked for.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "pty_shell.h"
#include "song_folders.h"

namespace zem::testing::terminal_size_at_end_test {
namespace {

constexpr const char* kListShown = " DOS Shell";

// The rows of each size request in `bytes`, in order.
std::vector<int> requestedRows(const std::string& bytes) {
  static const std::regex request("\x1b\\[8;([0-9]+);80t");
  std::vector<int> rows;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), request);
       it != std::sregex_iterator(); ++it)
    rows.push_back(std::stoi((*it)[1]));
  return rows;
}

TEST(TerminalSizeAtEnd, EveryEndAsksOnlyForTheStartSize) {
  struct Start {
    int rows;
    std::vector<int> askedAtTheEnd;
  };
  const Start starts[] = {
      {50, {}},    // the shell's own size: nothing to ask for
      {60, {60}},  // asked down to 50, then back
      {24, {24}},  // asked up to 50, then back
  };
  struct Ending {
    const char* key;
    int status;
  };
  const Ending endings[] = {{"\x1b", 0}, {"\x03", 128 + SIGINT}};  // Esc: the quit; Ctrl-C
  for (const Start& start : starts) {
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::to_string(start.rows) + " rows, status " + std::to_string(ending.status));
      ShellWorld world;  // the delivered settings: the quit notice has 25 rows
      makeSongs(world, "MODS", 3);
      PtyShell shell(world, start.rows, {"-ns", "C:\\MODS"});
      ASSERT_TRUE(shell.waitFor(kListShown)) << shell.output();
      const std::size_t beforeEnd = shell.output().size();
      shell.send(ending.key);
      ASSERT_EQ(shell.exitStatus(), ending.status);
      EXPECT_EQ(requestedRows(shell.output().substr(beforeEnd)), start.askedAtTheEnd);
      EXPECT_EQ(shell.rows(), start.rows);
    }
  }
}

}  // namespace
}  // namespace zem::testing::terminal_size_at_end_test
