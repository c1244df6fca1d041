/*
 * Joining and parsing are checked apart, so the parser's tails are written in capitals already.
 */
#include "app/command_tail.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(CommandTail, JoinsArgumentsUpperCased) {
  EXPECT_EQ(joinCommandTail({"-ns", "c:\\music", "/Ns"}), "-NS C:\\MUSIC /NS");
  EXPECT_EQ(joinCommandTail({}), "");
}

// "-NSX -N -X -NS" counts 2, since -N lacks the S and -X matches no option. "-? -NS C:\\X" expects
// neither a count nor a directory, because help returns before those words are read.
TEST(CommandTail, ReadsOptionsAndPathWords) {
  struct Case {
    const char* tail;
    int swapperWords;
    bool help;
    const char* directory;
  } cases[] = {
      {"", 0, false, ""},
      {"-NS C:\\MUSIC", 1, false, "C:\\MUSIC"},
      {"C:\\MUSIC -NS", 1, false, "C:\\MUSIC"},
      {"/?", 0, true, ""},
      {"-H", 0, true, ""},
      {"-HELP", 0, true, ""},
      {"-NS -?", 1, true, ""},
      {"-? -NS C:\\X", 0, true, ""},
      {"   C:\\A    D:\\B  ", 0, false, "C:\\AD:\\B"},
      {"-NSX -N -X -NS", 2, false, ""},
      {"-", 0, false, ""},
  };
  for (const Case& c : cases) {
    CommandTail tail = parseCommandTail(c.tail);
    // The tail is streamed so that a failing row can be told apart.
    EXPECT_EQ(tail.swapperDisabledWords, c.swapperWords) << c.tail;
    EXPECT_EQ(tail.showHelp, c.help) << c.tail;
    EXPECT_EQ(tail.startDirectory, c.directory) << c.tail;
  }
}

}  // namespace
}  // namespace zem
