/*
 * Checks the tag list through its public methods: toggling, appending and removing change the
 * order, tagPosition and element read it back, and bytes() shows the stored form.
 */
#include "state/tag_list.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(TagList, KeepsTaggingOrderAndRenumbersAfterRemoval) {
  TagList tags;
  for (const int16_t entry : {5, 2, 9}) tags.toggleTag(entry);
  EXPECT_EQ(tags.tagPosition(5), 1);
  EXPECT_EQ(tags.tagPosition(2), 2);
  EXPECT_EQ(tags.tagPosition(9), 3);
  EXPECT_EQ(tags.tagPosition(7), 0);

  // Toggling a tagged entry takes it out. Positions follow from where an element is stored, so 9
  // moves from 3 to 2.
  tags.toggleTag(2);
  EXPECT_EQ(tags.size(), 2);
  EXPECT_EQ(tags.tagPosition(2), 0);
  EXPECT_EQ(tags.tagPosition(9), 2);
  EXPECT_EQ(tags.element(2), 9);
}

TEST(TagList, StoresTwoBytesPerElementLowByteFirst) {
  TagList tags;
  tags.toggleTag(300);   // 0x012C
  tags.toggleTag(1);
  tags.toggleTag(-2);    // 0xFFFE
  // The length 6 is needed because the literal holds a zero byte, which would otherwise end the
  // string after three bytes.
  EXPECT_EQ(tags.bytes(), std::string("\x2C\x01\x01\x00\xFE\xFF", 6));
  EXPECT_EQ(tags.element(1), 300);
  EXPECT_EQ(tags.element(3), -2);
}

// 300 then 256 is 2C 01 00 01: the middle bytes 01 00 read as entry 1 but straddle
// two elements.
TEST(TagList, MatchesOnlyAtElementBoundaries) {
  TagList tags;
  tags.toggleTag(300);
  tags.toggleTag(256);
  EXPECT_EQ(tags.tagPosition(1), 0);
  tags.toggleTag(1);
  EXPECT_EQ(tags.tagPosition(1), 3);
  EXPECT_EQ(tags.size(), 3);
}

TEST(TagList, AppendKeepsOrderAndUntagAllClears) {
  TagList tags;
  tags.toggleTag(3);
  tags.append(1);
  tags.append(32767);
  EXPECT_EQ(tags.size(), 3);
  EXPECT_EQ(tags.tagPosition(1), 2);
  EXPECT_EQ(tags.element(3), 32767);
  tags.untagAll();
  EXPECT_TRUE(tags.empty());
}

TEST(TagList, RemoveElementIgnoresPositionsOutsideTheList) {
  TagList tags;
  tags.toggleTag(4);
  tags.removeElement(0);
  // With one element, position 2 is the first one past the end.
  tags.removeElement(2);
  EXPECT_EQ(tags.size(), 1);
  tags.removeElement(1);
  EXPECT_TRUE(tags.empty());
}

}  // namespace
}  // namespace zem
