#include "platform/quoting.h"

#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace zem {
namespace {

TEST(QuoteArgument, LeavesPlainDosPathsAlone) {
  for (const char* path : {"C:\\MUSIC\\SONG.MOD", "\\MODS\\", "D:\\", "VORIREVA.$$?",
                           "C:\\MODS\\$ARC\\", "MYFAVO~1.MOD", "hi"})
    EXPECT_EQ(quoteArgument(path), path);
}

// Every text, once quoted, is read back by the parser as one word that is exactly the
// text, with no pipe, redirection or further word made of it.
TEST(QuoteArgument, ParsesBackToExactlyTheText) {
  for (const std::string text :
       {"", "my song.mod", "a|b", "x > y", "<in", "a&b", "^", "semi;colon", "$(rm -rf x)",
        "`id`", "say \"hi\"", "\"", "\"\"", "C:\\MY DIR\\", "tab\there", "a,b=c",
        "trailing \\\"", "/switch"}) {
    std::string quoted = quoteArgument(text);
    EXPECT_NE(quoted, text) << text;
    CommandLine line = parseCommandLine("DEL " + quoted + " NEXT");
    ASSERT_EQ(line.stages.size(), 1u) << quoted;
    EXPECT_TRUE(line.stages[0].redirections.empty()) << quoted;
    ASSERT_EQ(line.stages[0].words.size(), 3u) << quoted;
    EXPECT_EQ(line.stages[0].words[1].text, text) << quoted;
    EXPECT_EQ(line.stages[0].words[2].text, "NEXT") << quoted;
  }
}

TEST(QuoteArgument, DoublesAnInnerQuote) {
  EXPECT_EQ(quoteArgument("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(quoteArgument("two words"), "\"two words\"");
}

}  // namespace
}  // namespace zem
