/*
 * Checks layoutScreen() against a table of screen heights and list lengths, then the rows a cut
 * list keeps for its lines and its marker. For each table case the rows are also claimed part by
 * part, which shows an overlap or a row off the screen even where the expected counts are right.
 */
#include "player/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem {
namespace {

// Every row of the screen belongs to one part at most.
void expectNoOverlap(const ScreenLayout& layout, const std::string& label) {
  // Rows count from 1, so element 0 stays unused and the extra element makes layout.rows a valid
  // index.
  std::vector<std::string> owner(static_cast<size_t>(layout.rows + 1));
  auto claim = [&](int row, const std::string& part) {
    // A failed ASSERT leaves only this lambda: the bad row is not used as an index below, and the
    // remaining parts are still checked.
    ASSERT_GE(row, 1) << label << " " << part;
    ASSERT_LE(row, layout.rows) << label << " " << part;
    EXPECT_EQ(owner[static_cast<size_t>(row)], "") << label << ": row " << row << " of " << part;
    owner[static_cast<size_t>(row)] = part;
  };
  for (int row = 1; row <= ScreenLayout::kHeadRows; ++row) claim(row, "head");
  for (int i = 0; i < layout.channels.rows; ++i) claim(layout.channels.top + i, "channels");
  for (int i = 0; i < layout.names.rows; ++i) claim(layout.names.top + i, "names");
  if (layout.messageRow) claim(layout.messageRow, "message");
  claim(layout.keysRow, "keys");
}

TEST(ScreenLayout, ListsShareTheRowsWithoutOverlapping) {
  struct Case {
    int rows, channels, names;
    bool message;
    int channelRows, nameRows;
    bool channelsCut, namesCut;
  };
  // On 25 rows without a message the body is rows 5 to 24, 20 in all, which 4 channels and 16
  // names just fill; a message takes row 24 and leaves 19. On 50 rows the body has 45, whose half
  // rounds down to 22 for the channels, and the names get the other 23.
  for (const Case& c : {
           // A 4-channel MOD with 31 names fills 25 rows exactly: the rows the shell's
           // Auto height picks for it.
           Case{25, 4, 16, false, 4, 16, false, false},
           Case{50, 4, 16, false, 4, 16, false, false},   // room to spare
           Case{25, 4, 16, true, 4, 15, false, true},     // the message row takes one
           Case{25, 4, 50, false, 4, 16, false, true},    // only the names are cut
           Case{25, 64, 2, false, 18, 2, true, false},    // only the channels
           Case{25, 64, 50, false, 10, 10, true, true},   // both: half each
           Case{50, 64, 50, false, 22, 23, true, true},
           Case{43, 32, 0, false, 32, 0, false, false},   // no names at all
           Case{24, 4, 16, false, 4, 15, false, true},    // a terminal of 24 rows
       }) {
    const std::string label = std::to_string(c.rows) + " rows, " + std::to_string(c.channels) + " channels, " +
                              std::to_string(c.names) + " name lines" + (c.message ? ", message" : "");
    const ScreenLayout layout = layoutScreen(c.rows, c.channels, c.names, c.message);
    expectNoOverlap(layout, label);
    EXPECT_EQ(layout.keysRow, c.rows) << label;
    EXPECT_EQ(layout.messageRow, c.message ? c.rows - 1 : 0) << label;
    EXPECT_EQ(layout.channels.rows, c.channelRows) << label;
    EXPECT_EQ(layout.names.rows, c.nameRows) << label;
    EXPECT_EQ(layout.channels.cut, c.channelsCut) << label;
    EXPECT_EQ(layout.names.cut, c.namesCut) << label;
    if (c.channelRows > 0) {
      EXPECT_EQ(layout.channels.top, ScreenLayout::kHeadRows + 1) << label;
    }
  }
}

TEST(ScreenLayout, ACutListGivesItsLastRowToTheLineOfWhatIsOffScreen) {
  const ScreenLayout layout = layoutScreen(25, 64, 50, false);
  EXPECT_EQ(layout.channels.visible(), layout.channels.rows - 1);
  EXPECT_EQ(layout.channels.markerRow(), layout.channels.top + layout.channels.rows - 1);
  // Each list gets 10 rows with no blank row between: channels 5 to 14, names 15 to 24. The marker
  // is thus right above the keys.
  EXPECT_EQ(layout.names.markerRow(), 24);
  const ScreenLayout fits = layoutScreen(50, 4, 16, false);
  EXPECT_EQ(fits.channels.visible(), 4);
  EXPECT_EQ(fits.channels.markerRow(), 0);
  // The channels take rows 5 to 8, row 9 stays blank and the names begin on row 10.
  EXPECT_EQ(fits.names.top, fits.channels.top + 5) << "a blank row between the lists when there is room";
}

}  // namespace
}  // namespace zem
