// The window's terminal model: which size requests it follows, and cells read back as
// code page 437 in DOS colours whichever way the program named them.
#include "window/vterm_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/colour_palette.h"

namespace zem::window {
namespace {

// Feeds escape sequences to a VtermScreen and reads back its rows, cells, cursor, damage and
// title. Two tables drive the parameterised tests, one of size requests and one of single cells.
// The plain tests cover what depends on order, such as drawing after a resize in the same write,
// or taking the same damage twice.
struct SizeCase {
  const char* name;
  const char* bytes;
  int startRows;
  int rowsAfter;
};

class SizeRequests : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeRequests, FollowsOnlyTheVgaHeightsOfEightyColumns) {
  const SizeCase& c = GetParam();
  VtermScreen screen(c.startRows);
  std::vector<int> told;
  screen.onRowsChanged([&](int rows) { told.push_back(rows); });
  screen.feed(c.bytes);
  EXPECT_EQ(screen.rows(), c.rowsAfter);
  // A size that stays put must bring no call at all, and a change exactly one: To43 from 25 rows
  // expects {43}, SameRows an empty list.
  const std::vector<int> expected =
      c.rowsAfter == c.startRows ? std::vector<int>{} : std::vector<int>{c.rowsAfter};
  EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Window, SizeRequests,
    ::testing::Values(SizeCase{"To25", "\x1b[8;25;80t", 50, 25},
                      SizeCase{"To43", "\x1b[8;43;80t", 25, 43},
                      SizeCase{"To50", "\x1b[8;50;80t", 25, 50},
                      SizeCase{"ColumnsLeftOut", "\x1b[8;25t", 50, 25},
                      SizeCase{"ColumnsZero", "\x1b[8;25;0t", 50, 25},
                      SizeCase{"SameRows", "\x1b[8;50;80t", 50, 50},
                      SizeCase{"TwentyFourRows", "\x1b[8;24;80t", 50, 50},
                      SizeCase{"ThirtyRows", "\x1b[8;30;80t", 25, 25},
                      SizeCase{"WideColumns", "\x1b[8;25;132t", 50, 50},
                      SizeCase{"NarrowColumns", "\x1b[8;25;40t", 50, 50},
                      SizeCase{"PrivateLeader", "\x1b[?8;25;80t", 50, 50},
                      SizeCase{"TitleStack", "\x1b[22;0t\x1b[23;0t", 50, 50},
                      SizeCase{"PixelSize", "\x1b[4;400;640t", 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// The player asks for its rows and draws at once, in the same write.
TEST(VtermScreen, WhatFollowsARequestLandsOnTheNewSize) {
  VtermScreen screen(25);
  // Each letter goes to the last row of the size just asked for, which row 50 could not be if the
  // request waited for the end of the write. Sequences count from 1 and cell() from 0, so 25;1 is
  // cell(24, 0).
  screen.feed("\x1b[8;50;80t\x1b[50;80HZ\x1b[8;25;80t\x1b[25;1HY");
  EXPECT_EQ(screen.rows(), 25);
  EXPECT_EQ(screen.cell(24, 0).glyph, 'Y');
  screen.feed("\x1b[8;50;80t\x1b[50;80HZ");
  EXPECT_EQ(screen.cell(49, 79).glyph, 'Z');
}

struct CellCase {
  const char* name;
  const char* bytes;  // the cell at the top left
  ScreenCell expected;
};

class Cells : public ::testing::TestWithParam<CellCase> {};

TEST_P(Cells, ReadBackAsCodePage437InDosColours) {
  VtermScreen screen(50);
  screen.feed(GetParam().bytes);
  EXPECT_EQ(screen.cell(0, 0), GetParam().expected);
}

std::string indexed(int dos) { return std::to_string(vgaColour(dos).nearest256); }

// ANSI and DOS number red and blue the other way round: SGR 31 is DOS 4 and SGR 34 is DOS 1. In
// NearColours, 250,90,80 is closest to 255,85,85, colour 12, and 160,80,10 to 170,85,0, colour 6.
INSTANTIATE_TEST_SUITE_P(
    Window, Cells,
    ::testing::Values(
        CellCase{"Defaults", "A", {'A', 7, 0}},
        CellCase{"ExactVgaColours", "\x1b[38;2;85;255;255;48;2;0;0;170mA", {'A', 11, 1}},
        CellCase{"NearColours", "\x1b[38;2;250;90;80;48;2;160;80;10mA", {'A', 12, 6}},
        CellCase{"AnsiRedOnBlue", "\x1b[31;44mA", {'A', 4, 1}},
        CellCase{"AnsiBrightYellowOnCyan", "\x1b[93;46mA", {'A', 14, 3}},
        CellCase{"AnsiBlueOnRed", "\x1b[34;41mA", {'A', 1, 4}},
        CellCase{"Reverse", "\x1b[7mA", {'A', 0, 7}},
        CellCase{"BlinkPlaysNoPart", "\x1b[5;31mA\x1b[39;49m", {'A', 4, 0}},
        CellCase{"BoxDrawing", "\xe2\x95\x94", {201, 7, 0}},
        CellCase{"SymbolBelow32", "\xe2\x98\xba", {1, 7, 0}},
        CellCase{"OutsideCodePage437", "\xe4\xb8\xad", {'?', 7, 0}},
        CellCase{"Empty", "", {' ', 7, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VtermScreen, The256ColourEntriesOfTheVgaColoursAreThoseColours) {
  for (int dos = 0; dos < 16; ++dos) {
    VtermScreen screen(50);
    // The background stays within colours 0..7 while the foreground runs through all 16: for 12
    // the cell is 12 on 4.
    screen.feed("\x1b[38;5;" + indexed(dos) + ";48;5;" + indexed(dos & 7) + "mA");
    EXPECT_EQ(screen.cell(0, 0), (ScreenCell{'A', uint8_t(dos), uint8_t(dos & 7)})) << dos;
  }
}

TEST(VtermScreen, DamageCursorAndTitle) {
  VtermScreen screen(50);
  screen.takeDamage();
  EXPECT_FALSE(screen.takeDamage());
  // Moving and hiding the cursor writes no cell, yet must count as damage, because the painted
  // picture includes the cursor.
  screen.feed("\x1b[3;5H\x1b[?25l");
  EXPECT_TRUE(screen.takeDamage());
  EXPECT_EQ(screen.cursor().row, 2);
  EXPECT_EQ(screen.cursor().column, 4);
  EXPECT_FALSE(screen.cursor().visible);
  screen.feed("\x1b]2;C:\\MODS\x07");
  EXPECT_EQ(screen.takeTitle(), "C:\\MODS");
  EXPECT_EQ(screen.takeTitle(), std::nullopt);
}

}  // namespace
}  // namespace zem::window
