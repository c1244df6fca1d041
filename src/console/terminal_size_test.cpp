// Terminal sizes as the environment carries them across a swap cycle.
#include "console/terminal_size.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/terminal_setup.h"

namespace zem {
namespace {

// Checks the size text in both directions, the resize request, and how the terminal setup picks
// the size up from the environment. Rows and columns differ in each sample, so swapping them would
// fail.
TEST(TerminalSize, FormatAndParse) {
  EXPECT_EQ(formatTerminalSize({24, 80}), "80x24");
  EXPECT_EQ(parseTerminalSize("132x43"), (TerminalSize{43, 132}));
  EXPECT_EQ(sizeRequest({50, 80}), "\x1b[8;50;80t");
  // "80x24x" splits at its first x and leaves "24x" as rows; "99999x24" passes the limit of 9999.
  for (const char* bad : {"", "80", "80x", "x24", "80x24x", " 80x24", "0x24", "80x-1",
                          "80 x 24", "99999x24"}) {
    EXPECT_FALSE(parseTerminalSize(bad).has_value()) << bad;
  }
}

TEST(TerminalSize, SetupTakesTheSizeOnlyInACycle) {
  setenv(kTerminalSizeVariable, "100x30", 1);
  EXPECT_EQ(terminalSetupFromEnvironment(true).startSize, (TerminalSize{30, 100}));
  EXPECT_FALSE(terminalSetupFromEnvironment(false).startSize.has_value());
  setenv(kTerminalSizeVariable, "garbage", 1);
  EXPECT_FALSE(terminalSetupFromEnvironment(true).startSize.has_value());
  // The variable belongs to the whole process; removing it also keeps it from later tests.
  unsetenv(kTerminalSizeVariable);
  EXPECT_FALSE(terminalSetupFromEnvironment(true).startSize.has_value());
}

}  // namespace
}  // namespace zem
