#include "platform/quoting.h"

#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace zem {
namespace {

TEST(QuoteArgument, LeavesPlainDosPathsAlone) {
  for (const char* path : {"C:\\MUSIC\\SONG.MOD", "\\MODS\\", "D:\\", "VORIREVA.$$2",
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

// A wildcard in a name is quoted, and the parser says so: the word is one file's name.
// quotePattern keeps the wildcards outside the quotes, as a pattern.
TEST(QuoteArgument, WildcardsAreQuotedUnlessMeantAsAPattern) {
  struct Case {
    const char* text;
    std::string argument, pattern;
  } cases[] = {
      {"C:\\MODS\\*.MOD", "\"C:\\MODS\\*.MOD\"", "C:\\MODS\\*.MOD"},
      {"VORIREVA.$$?", "\"VORIREVA.$$?\"", "VORIREVA.$$?"},
      {"C:\\MY DIR\\*.*", "\"C:\\MY DIR\\*.*\"", "\"C:\\MY DIR\\\"*.*"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quoteArgument(c.text), c.argument);
    EXPECT_EQ(quotePattern(c.text), c.pattern);
    auto quoted = parseCommandLine("DEL " + c.argument).stages.at(0).words.at(1);
    auto pattern = parseCommandLine("DEL " + c.pattern).stages.at(0).words.at(1);
    EXPECT_EQ(quoted.text, c.text);
    EXPECT_TRUE(quoted.quotedWildcard) << c.argument;
    EXPECT_EQ(pattern.text, c.text);
    EXPECT_FALSE(pattern.quotedWildcard) << c.pattern;
  }
}

TEST(QuoteArgument, DoublesAnInnerQuote) {
  EXPECT_EQ(quoteArgument("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(quoteArgument("two words"), "\"two words\"");
}

}  // namespace
}  // namespace zem
