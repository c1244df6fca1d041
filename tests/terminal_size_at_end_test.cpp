// The terminal keeps the size it had when the shell started: the shell asks for its 50
// rows, but once it ends only the start size is ever asked for.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pty_shell.h"
#include "song_folders.h"

namespace zem::testing {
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

TEST(TerminalSizeAtEnd, TheQuitAsksOnlyForTheStartSize) {
  struct Start {
    int rows;
    std::vector<int> askedAtTheEnd;
  };
  const Start starts[] = {
      {50, {}},    // the shell's own size: nothing to ask for
      {60, {60}},  // asked down to 50, then back
      {24, {24}},  // asked up to 50, then back
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.rows);
    ShellWorld world;  // the delivered settings: the quit notice has 25 rows
    makeSongs(world, "MODS", 3);
    PtyShell shell(world, start.rows, {"-ns", "C:\\MODS"});
    ASSERT_TRUE(shell.waitFor(kListShown)) << shell.output();
    const std::size_t beforeQuit = shell.output().size();
    shell.send("\x1b");
    ASSERT_EQ(shell.exitStatus(), 0) << shell.output();
    ASSERT_TRUE(shell.waitFor("Thank you for listening.", beforeQuit));
    const std::string quit = shell.output().substr(beforeQuit);
    EXPECT_EQ(requestedRows(quit), start.askedAtTheEnd);
    EXPECT_EQ(shell.rows(), start.rows);
  }
}

}  // namespace
}  // namespace zem::testing
