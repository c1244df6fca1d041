#include "player/list_markers.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(ListMarkers, ChannelsSayWhichShowAndWhichKeysMoveThem) {
  EXPECT_EQ(channelMarker(0, 9, 32, true), " Channels 1-9 of 32   \x1f 23 below   \x18\x19 scroll");
  EXPECT_EQ(channelMarker(23, 9, 32, false), " Channels 24-32 of 32   \x1e 23 above   PgUp PgDn \x18\x19 scroll");
  EXPECT_EQ(channelMarker(4, 1, 64, true), " Channels 5 of 64   \x1e 4 above   \x1f 59 below   \x18\x19 scroll");
}

// Seven names on pages of two rows, then a message of three lines.
TEST(ListMarkers, NamesAndMessageLinesOffScreenAreCountedApart) {
  const std::vector<NameLine> lines = nameLines(7, {"one", "two", "three"}, 2);
  ASSERT_EQ(lines.size(), 8u);  // 4 rows of names, the heading, 3 message lines
  EXPECT_EQ(nameMarker(lines, 0, 2, 7), " Names 1-4 of 7   \x1f 3 names, 3 message lines below   PgUp PgDn");
  EXPECT_EQ(nameMarker(lines, 2, 2, 7),
            " Names 5-7 of 7   \x1e 4 names above   \x1f 3 message lines below   PgUp PgDn");
  EXPECT_EQ(nameMarker(lines, 5, 2, 7), " Song message   \x1e 7 names above   \x1f 1 message line below   PgUp PgDn");
}

}  // namespace
}  // namespace zem
