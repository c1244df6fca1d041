// The shared screen pieces, checked cell by cell on a 50-row console.
#include "console/primitives.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/scripted_backend.h"

namespace zem {
namespace {

class PrimitivesTest : public ::testing::Test {
 protected:
  // The message area at rows 46 to 48 and the box that ends on row 50 need this height; a
  // ScreenGrid starts with 25 rows.
  PrimitivesTest() : console(std::make_unique<ScriptedBackend>()) { console.setRows(50); }

  // Fills the screen with a pattern so that any stray write shows.
  void paintPattern() {
    // Characters are letters, so a blank or a frame glyph found later was written by the code
    // under test. Cell (10, 20) gets foreground 30 % 16 = 14, background 200 % 8 = 0 and the
    // letter 'A' + 90 % 26 = 'M'.
    for (int r = 1; r <= 50; ++r) {
      for (int c = 1; c <= 80; ++c) {
        console.setColours((r + c) % 16, (r * c) % 8);
        console.moveTo(r, c);
        console.write(std::string(1, char('A' + (r * 7 + c) % 26)));
      }
    }
  }

  Console console;
};

TEST_F(PrimitivesTest, BannerIsPaddedTo80) {
  const std::string banner = bannerText();
  EXPECT_EQ(banner.size(), 80u);
  // The text takes indexes 0 to 25, so the 27th character is the first blank of the padding; the
  // search from 26 covers the rest.
  EXPECT_EQ(banner.substr(0, 27), " Zemtone Shell version 2.1 ");
  EXPECT_EQ(banner.find_first_not_of(' ', 26), std::string::npos);
}

TEST_F(PrimitivesTest, DrawBoxOfHeightThree) {
  paintPattern();
  const Console& view = console;
  // Covers rows 3 to 5 and columns 50 to 79. Height 3 leaves a single interior row, the fewest for
  // which the side edges are drawn.
  drawBox(console, 3, 50, 30, 3);
  for (int c = 50; c <= 79; ++c) {
    EXPECT_EQ(view.cellCharacter(3, c), 220);
    EXPECT_EQ(view.cellAttribute(3, c), 8 + 16 * 1);
    EXPECT_EQ(view.cellCharacter(5, c), 223);
    EXPECT_EQ(view.cellAttribute(5, c), 9 + 16 * 1);
  }
  EXPECT_EQ(view.cellCharacter(4, 50), 221);
  EXPECT_EQ(view.cellAttribute(4, 50), 8);
  EXPECT_EQ(view.cellCharacter(4, 79), 222);
  EXPECT_EQ(view.cellAttribute(4, 79), 9);
  for (int c = 51; c <= 78; ++c) {
    EXPECT_EQ(view.cellCharacter(4, c), ' ');
    EXPECT_EQ(view.cellAttribute(4, c), 8);
  }
  // The neighbouring rows and columns must still hold the pattern, which shows an edge drawn one
  // cell too far.
  for (int r : {2, 6}) EXPECT_NE(view.cellCharacter(r, 60), ' ');
  for (int r = 3; r <= 5; ++r) {
    EXPECT_NE(view.cellAttribute(r, 49), 8 + 16);
    EXPECT_NE(view.cellCharacter(r, 80), 220);
  }
  EXPECT_EQ(console.foreground(), 15);
  EXPECT_EQ(console.background(), 0);
}

TEST_F(PrimitivesTest, DrawBoxOnBottomRowKeepsTheScreen) {
  console.moveTo(1, 1);
  console.write("top");
  // The last glyph goes into the bottom right cell. If that write scrolled the screen, "top" would
  // leave row 1 and the bottom edge's 223 would stand in row 49.
  drawBox(console, 37, 50, 31, 14);  // reaches row 50, column 80
  EXPECT_EQ(console.cellCharacter(1, 1), 't');
  EXPECT_EQ(console.cellCharacter(50, 80), 223);
  EXPECT_EQ(console.cellCharacter(49, 80), 222);
}

TEST_F(PrimitivesTest, ClearMessageAreaTouchesOnlyColumns3To43) {
  paintPattern();
  // One row more than the area on either side and the full width, so overspill in any direction is
  // compared too.
  const SavedRect before = saveRect(console, 45, 1, 80, 5);
  // The clearing sets no colours of its own: the blanks take the caller's, here 14 + 16 = 30.
  console.setColours(14, 1);
  clearMessageArea(console);
  for (int r = 45; r <= 49; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Two bytes per cell, row by row from row 45: cell (46, 3) has its attribute at 2 * (80 + 2)
      // = 164 and its character at 165.
      const std::size_t i = static_cast<std::size_t>(2 * ((r - 45) * 80 + c - 1));
      const bool cleared = r >= 46 && r <= 48 && c >= 3 && c <= 43;
      if (cleared) {
        EXPECT_EQ(console.cellCharacter(r, c), ' ') << r << "," << c;
        EXPECT_EQ(console.cellAttribute(r, c), 14 + 16) << r << "," << c;
      } else {
        EXPECT_EQ(console.cellAttribute(r, c), uint8_t(before[i])) << r << "," << c;
        EXPECT_EQ(console.cellCharacter(r, c), uint8_t(before[i + 1])) << r << "," << c;
      }
    }
  }
  EXPECT_EQ(console.cursorRow(), 46);
  EXPECT_EQ(console.cursorColumn(), 3);
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 1);
}

TEST_F(PrimitivesTest, SaveRectLayoutAndRoundTrip) {
  paintPattern();
  const SavedRect saved = saveRect(console, 10, 20, 25, 11);
  ASSERT_EQ(saved.size(), 2u * 25 * 11);
  EXPECT_EQ(uint8_t(saved[0]), console.cellAttribute(10, 20));
  EXPECT_EQ(uint8_t(saved[1]), console.cellCharacter(10, 20));
  // A row takes 50 bytes, so the second row starts at 50 with an attribute and has its first
  // character at 51.
  EXPECT_EQ(uint8_t(saved[2 * 25 + 1]), console.cellCharacter(11, 20));
  const SavedRect whole = saveRect(console, 1, 1, 80, 50);

  console.setColours(14, 1);
  // Rows 9 to 22 and columns 18 to 47 enclose the saved rectangle completely, so each of its cells
  // is overwritten before the restore.
  drawBox(console, 9, 18, 30, 14);
  restoreRect(console, 10, 20, 25, 11, saved);
  // Only the rectangle comes back; the box parts outside it stay.
  for (int r = 10; r <= 20; ++r) {
    for (int c = 20; c <= 44; ++c) {
      const std::size_t i = static_cast<std::size_t>(2 * ((r - 1) * 80 + c - 1));
      ASSERT_EQ(console.cellAttribute(r, c), uint8_t(whole[i])) << r << "," << c;
      ASSERT_EQ(console.cellCharacter(r, c), uint8_t(whole[i + 1])) << r << "," << c;
    }
  }
  EXPECT_EQ(console.cellCharacter(9, 20), 220);
  // restoreRect does not put the colours back: those of the last cell it wrote stay current. The
  // pattern gives (20, 44) black on black, so a caller has to set colours before writing text.
  const uint8_t last = console.cellAttribute(20, 44);
  EXPECT_EQ(console.foreground(), last % 16);
  EXPECT_EQ(console.background(), last / 16);
}

TEST_F(PrimitivesTest, ToggleHighlightTwiceLeavesWhiteOnBlack) {
  struct Case {
    int foreground;
    int background;
  };
  // Only the first start gets its own colours back. The second toggle knows the bar by attribute
  // 127 = 15 + 16 * 7 and writes 15, whatever the cells had before.
  for (const Case start : {Case{15, 0}, Case{14, 0}, Case{3, 1}}) {
    console.setColours(start.foreground, start.background);
    console.moveTo(10, 1);
    console.write(std::string(80, 'x'));
    toggleHighlight(console, 10, 51, 25);
    for (int c = 1; c <= 80; ++c) {
      const bool lit = c >= 51 && c <= 75;
      EXPECT_EQ(console.cellAttribute(10, c),
                lit ? 127 : start.foreground + 16 * start.background)
          << c;
      EXPECT_EQ(console.cellCharacter(10, c), 'x');
    }
    toggleHighlight(console, 10, 51, 25);
    EXPECT_EQ(console.cellAttribute(10, 51), 15);
    EXPECT_EQ(console.cellAttribute(10, 75), 15);
    EXPECT_EQ(console.cellAttribute(10, 76), start.foreground + 16 * start.background);
    EXPECT_EQ(console.cellAttribute(10, 50), start.foreground + 16 * start.background);
    EXPECT_EQ(console.foreground(), 15);
    EXPECT_EQ(console.background(), 0);
  }
}

TEST(PrimitivesWaitKey, UpperCasesLettersOnly) {
  // The vector type is spelled out because make_unique cannot deduce a bare braced list. '{' is
  // the code just after 'z' and tests the upper end of the range.
  Console console(std::make_unique<ScriptedBackend>(std::vector<Key>{
      Key::plain('o'), keys::Left, Key::plain('Z'), Key::plain('{'), Key::plain('1')}));
  EXPECT_EQ(waitKey(console), Key::plain('O'));
  EXPECT_EQ(waitKey(console), keys::Left);
  EXPECT_EQ(waitKey(console), Key::plain('Z'));
  EXPECT_EQ(waitKey(console), Key::plain('{'));
  EXPECT_EQ(waitKey(console), Key::plain('1'));
  // The five keys are used up, so a sixth wait throws.
  EXPECT_THROW(waitKey(console), ScriptedKeysExhausted);
}

TEST_F(PrimitivesTest, TitleScreen) {
  paintPattern();
  showTitleScreen(console);
  EXPECT_EQ(console.cellAttribute(1, 1), 15 + 16 * 4);
  EXPECT_EQ(console.cellAttribute(1, 80), 15 + 16 * 4);
  std::string row1;
  for (int c = 1; c <= 80; ++c) row1 += char(console.cellCharacter(1, c));
  EXPECT_EQ(row1, bannerText());
  // Both rows come from one run of 160 blanks starting at (2, 1), which relies on the console
  // wrapping after column 80.
  for (int r = 2; r <= 3; ++r) {
    for (int c = 1; c <= 80; ++c) {
      EXPECT_EQ(console.cellCharacter(r, c), ' ');
      EXPECT_EQ(console.cellAttribute(r, c), 14 + 16 * 1) << r << "," << c;
    }
  }
  // Samples rows 4, 27 and 50, where the clear must have replaced the pattern's letters.
  for (int r = 4; r <= 50; r += 23) {
    EXPECT_EQ(console.cellCharacter(r, 40), ' ');
    EXPECT_EQ(console.cellAttribute(r, 40) / 16, 0);
  }
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 1);
}

}  // namespace
}  // namespace zem
