/*
 * Checks the order of the names in both columns, the rows of the message under its heading, and
 * the cutting of message text, mostly by comparing whole results with lists written out by hand.
 */
#include "player/name_list.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

// Keeps just the index pairs; the heading and message rows have neither index and drop out.
std::vector<std::pair<int, int>> columns(const std::vector<NameLine>& lines) {
  std::vector<std::pair<int, int>> out;
  for (const NameLine& line : lines)
    if (!line.isMessage()) out.emplace_back(line.left, line.right);
  return out;
}

// A greeting spread over the names reads down the left column, then the right one.
TEST(NameList, NamesRunDownTheLeftColumnThenTheRight) {
  EXPECT_EQ(columns(nameLines(5, {}, 0)), (std::vector<std::pair<int, int>>{{0, 3}, {1, 4}, {2, -1}}));
  EXPECT_EQ(columns(nameLines(4, {}, 0)), (std::vector<std::pair<int, int>>{{0, 2}, {1, 3}}));
  EXPECT_EQ(nameLineCount(31, {}), 16);
  EXPECT_TRUE(nameLines(0, {}, 0).empty());
}

// Cut into pages, each page reads the same way on its own.
TEST(NameList, PagesOfTheirOwnWhenTheyDoNotFit) {
  // Pages of 2 rows hold 4 names, so 11 names split into 4, 4 and 3; on the last page 9 has no
  // partner.
  EXPECT_EQ(columns(nameLines(11, {}, 2)),
            (std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {4, 6}, {5, 7}, {8, 10}, {9, -1}}));
}

TEST(NameList, TheSongMessageFollowsTheNamesUnderAHeading) {
  const std::vector<NameLine> lines = nameLines(2, {"Greetings", "to all"}, 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[1].heading);
  EXPECT_EQ(lines[2].text, "Greetings");
  EXPECT_EQ(lines[3].text, "to all");
  // One row for the two names, one for the heading and two for the message.
  EXPECT_EQ(nameLineCount(2, {"Greetings", "to all"}), 4);
}

TEST(NameList, MessageLinesAtEveryKindOfLineEndAndCutToTheWidth) {
  EXPECT_EQ(messageLines("one\r\ntwo\rthree\nfour", 78), (std::vector<std::string>{"one", "two", "three", "four"}));
  // The empty line between the two line feeds survives because text follows it.
  EXPECT_EQ(messageLines("abcdefgh\n\nij", 3), (std::vector<std::string>{"abc", "def", "gh", "", "ij"}));
  EXPECT_EQ(messageLines("last\r\n\r\n   \r\n", 78), (std::vector<std::string>{"last"})) << "blank lines at the end go";
  EXPECT_TRUE(messageLines("", 78).empty());
}

}  // namespace
}  // namespace zem
