/*
 * Checks that a list built in memory survives a trip through its stored text, and that malformed
 * text is refused whole instead of being read up to the fault. Both tests go through fromText; the
 * first compares lists after copying their views into owned strings.
 */
#include "platform/dos_name_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zem {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs asPairs(const DosNamePairs& pairs) {
  Pairs out;
  for (const auto& given : pairs) out.emplace_back(given.hostName, given.dosName);
  return out;
}

// Goes by the string's length, so NULs inside it are carried over.
std::vector<char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DosNamePairs, PairsBuiltOneByOneReadBackFromTheirStoredText) {
  DosNamePairs built{{"a long name.mod", "ALONGN~1.MOD"}, {"b long name.mod", "BLONGN~1.MOD"}};
  built.push_back({"c", "C~1"});
  auto read = DosNamePairs::fromText(built.text());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(asPairs(*read), asPairs(built));
  EXPECT_EQ(asPairs(*read), (Pairs{{"a long name.mod", "ALONGN~1.MOD"},
                                   {"b long name.mod", "BLONGN~1.MOD"},
                                   {"c", "C~1"}}));
  EXPECT_EQ((*read)[2].dosName, "C~1");
}

// A row another version or a damaged file left must not name files.
TEST(DosNamePairs, TextThatIsNotSortedPairsOfNamesReadsAsNothing) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside each literal, where a plain one would be cut at the first.
  // ALONGNAME.MOD1 has 14 characters, over the limit of 12.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no NUL at the end", "a\0A"s},
      {"a host name without its DOS name", "a\0A\0b\0"s},
      {"an empty DOS name", "a\0\0"s},
      {"an empty host name", "\0A\0"s},
      {"a DOS name longer than 8.3", "a long name\0ALONGNAME.MOD1\0"s},
      {"host names out of order", "b\0B\0a\0A\0"s},
      {"one host name twice", "a\0A\0a\0B\0"s},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_FALSE(DosNamePairs::fromText(bytes(text)).has_value()) << what;
  }
  // Empty text is a valid list of no pairs, not a failed reading.
  auto none = DosNamePairs::fromText({});
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace zem
