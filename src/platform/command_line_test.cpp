/*
 * Feeds whole DOS lines to parseCommandLine and compares the returned stages, words, redirections
 * and flags with literal expectations; splitWords is exercised only through it.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

// Drops rawEnd and quotedWildcard, so comparisons cover only the text without its quotes.
std::vector<std::string> texts(const CommandStage& stage) {
  std::vector<std::string> result;
  for (const auto& word : stage.words) result.push_back(word.text);
  return result;
}

TEST(ParseCommandLine, SplitsPipesAndRedirections) {
  CommandLine line = parseCommandLine("ECHO Y | DEL C:\\MODS\\$ARC\\*.* > NUL");
  EXPECT_FALSE(line.silent);
  ASSERT_EQ(line.stages.size(), 2u);
  EXPECT_EQ(texts(line.stages[0]), (std::vector<std::string>{"ECHO", "Y"}));
  EXPECT_EQ(texts(line.stages[1]), (std::vector<std::string>{"DEL", "C:\\MODS\\$ARC\\*.*"}));
  ASSERT_EQ(line.stages[1].redirections.size(), 1u);
  EXPECT_EQ(line.stages[1].redirections[0].kind, Redirection::Kind::Output);
  EXPECT_EQ(line.stages[1].redirections[0].target, "NUL");
}

TEST(ParseCommandLine, ReadsRedirectionForms) {
  struct Case {
    const char* line;
    Redirection::Kind kind;
    const char* target;
    std::vector<std::string> words;
  };
  // A target may stand mid-line: the third case leaves "sort" and "more" as separate words because
  // a space replaces the redirection. In the last, the quoted > stays in its word and only the one
  // after the closing quote redirects.
  const Case cases[] = {
      {"if exist \\MODS\\*.* echo. > hi", Redirection::Kind::Output, "hi",
       {"if", "exist", "\\MODS\\*.*", "echo."}},
      {"echo x>>log", Redirection::Kind::Append, "log", {"echo", "x"}},
      {"sort <\"in put\" more", Redirection::Kind::Input, "in put", {"sort", "more"}},
      {"echo \"a > b\">out", Redirection::Kind::Output, "out", {"echo", "a > b"}},
  };
  for (const auto& c : cases) {
    CommandLine line = parseCommandLine(c.line);
    // A failed ASSERT leaves the whole test, so later cases do not run.
    ASSERT_EQ(line.stages.size(), 1u) << c.line;
    EXPECT_EQ(texts(line.stages[0]), c.words) << c.line;
    ASSERT_EQ(line.stages[0].redirections.size(), 1u) << c.line;
    EXPECT_EQ(line.stages[0].redirections[0].kind, c.kind) << c.line;
    EXPECT_EQ(line.stages[0].redirections[0].target, c.target) << c.line;
  }
}

TEST(ParseCommandLine, LeadingAtIsSilentAndRawKeepsQuotes) {
  // Only blanks split words, so "LINES=" and "50" stay two.
  CommandLine line = parseCommandLine("  @MODE CON: LINES= 50 ");
  EXPECT_TRUE(line.silent);
  ASSERT_EQ(line.stages.size(), 1u);
  EXPECT_EQ(texts(line.stages[0]), (std::vector<std::string>{"MODE", "CON:", "LINES=", "50"}));

  CommandLine quoted = parseCommandLine("ECHO \"a|b\"");
  EXPECT_EQ(quoted.stages[0].raw, "ECHO \"a|b\"");
}

TEST(ParseCommandLine, FlagsEmptyStagesAndMissingTargets) {
  // In the last line both stages have words; the target is empty because reading it stops at the
  // "|".
  for (const char* bad : {"| DEL X", "ECHO Y |", "ECHO Y | | DEL X", "ECHO >", "DEL X > | Y"})
    EXPECT_TRUE(parseCommandLine(bad).syntaxError) << bad;
  // A blank line returns before any stage is finished, so no empty stage raises the flag.
  EXPECT_TRUE(parseCommandLine("   ").stages.empty());
  EXPECT_FALSE(parseCommandLine("   ").syntaxError);
}

}  // namespace
}  // namespace zem
