// The VGA palette and how each terminal depth is chosen and spelled.
#include "console/colour_palette.h"

#include <gtest/gtest.h>

#include <array>

namespace zem {
namespace {

// Checks the palette functions against values worked out apart from them: the depth taken from two
// environment strings, the VGA components, the nearest fixed entries, and the spelling of
// parameters and change sequences. The nearest-entry test rebuilds entries 16 to 255 with
// paletteEntry and ranks them with distance, so the stored indices are held against a full search
// and not against a second table. The tests share no state and can run in any order.
TEST(ColourPalette, DepthFromWhatTheTerminalSays) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourDepth depth;
  };
  // COLORTERM is weighed first: "24bit" gives Direct even with a plain xterm. A value such as
  // "yes" names no depth, so TERM decides.
  const Case cases[] = {
      {"truecolor", "xterm-256color", ColourDepth::Direct},
      {"24bit", "xterm", ColourDepth::Direct},
      {nullptr, "xterm-256color", ColourDepth::Indexed256},
      {"", "tmux-256color", ColourDepth::Indexed256},
      {"yes", "screen-256color", ColourDepth::Indexed256},
      {nullptr, "xterm", ColourDepth::Ansi16},
      {nullptr, "linux", ColourDepth::Ansi16},
      {nullptr, nullptr, ColourDepth::Ansi16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colourDepthFor(c.colorterm, c.term), c.depth)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
  }
}

TEST(ColourPalette, GreysAreTheVgaGreys) {
  EXPECT_EQ(vgaColour(7).red, 0xaa);
  EXPECT_EQ(vgaColour(7).blue, 0xaa);
  EXPECT_EQ(vgaColour(8).green, 0x55);
  EXPECT_EQ(vgaColour(6).green, 0x55);  // brown, not dark yellow
  EXPECT_EQ(vgaColour(15).red, 0xff);
}

// The fixed part of the 256-colour palette: a 6 x 6 x 6 cube from 16, 24 greys from 232.
std::array<int, 3> paletteEntry(int index) {
  constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    // Entry 232 gives 8 and entry 255 gives 238, so the ramp holds neither pure black nor pure
    // white; those come from the cube.
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  // The offset is a three-digit number in base 6, red first: entry 231 gives 215, digits 5, 5, 5,
  // which is 255, 255, 255.
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// The square is kept without a root: only the order of two distances matters, and the sum stays an
// exact int, at most 3 * 255 * 255 = 195075.
int distance(const std::array<int, 3>& a, const VgaColour& b) {
  const int red = a[0] - b.red, green = a[1] - b.green, blue = a[2] - b.blue;
  return red * red + green * green + blue * blue;
}

// The terminal's own 16 (entries 0 to 15) are never used: they are what differs.
TEST(ColourPalette, EachColourHasItsNearestFixedEntry) {
  for (int dos = 0; dos < 16; ++dos) {
    const VgaColour& colour = vgaColour(dos);
    // This must stop the test on failure, because paletteEntry holds from 16 up; index 15 would
    // read before the start of kLevels.
    ASSERT_GE(colour.nearest256, 16) << dos;
    for (int index = 16; index < 256; ++index) {
      EXPECT_LE(distance(paletteEntry(colour.nearest256), colour),
                distance(paletteEntry(index), colour))
          << "colour " << dos << " is nearer to entry " << index;
    }
  }
}

TEST(ColourPalette, Parameters) {
  // ANSI swaps the red and blue bits of the DOS numbering: DOS 9 is bright blue, ANSI blue is 4,
  // and the bright foregrounds start at 90.
  EXPECT_EQ(foregroundParameters(ColourDepth::Ansi16, 9), "94");
  EXPECT_EQ(backgroundParameters(ColourDepth::Ansi16, 1), "44");
  // Entry 240 is the grey 8 + 10 * 8 = 88, 3 away from the VGA level 85.
  EXPECT_EQ(foregroundParameters(ColourDepth::Indexed256, 8), "38;5;240");
  EXPECT_EQ(backgroundParameters(ColourDepth::Indexed256, 7), "48;5;248");
  EXPECT_EQ(foregroundParameters(ColourDepth::Direct, 6), "38;2;170;85;0");
  EXPECT_EQ(backgroundParameters(ColourDepth::Direct, 4), "48;2;170;0;0");
}

// Only the colour that changes is named; after a reset both are.
TEST(ColourPalette, ChangesNameOnlyWhatChanges) {
  struct Case {
    ColourDepth depth;
    int from;
    uint8_t to;
    const char* sequence;
  };
  // The low four bits of an attribute are the foreground and the next three the background: 0x1e
  // is 14 on 1, and 0x70 is 0 on 7, so going between them names both.
  const Case cases[] = {
      {ColourDepth::Ansi16, -1, 0x1e, "\x1b[93;44m"},
      {ColourDepth::Ansi16, 0x1e, 0x1e, ""},
      {ColourDepth::Ansi16, 0x1e, 0x9e, ""},  // the blink bit shows no colour
      {ColourDepth::Ansi16, 0x1e, 0x1f, "\x1b[97m"},
      {ColourDepth::Ansi16, 0x1e, 0x0e, "\x1b[40m"},
      {ColourDepth::Ansi16, 0x1e, 0x70, "\x1b[30;47m"},
      {ColourDepth::Indexed256, -1, 0x7f, "\x1b[38;5;231;48;5;248m"},
      {ColourDepth::Indexed256, 0x0f, 0x7f, "\x1b[48;5;248m"},
      {ColourDepth::Direct, 0x7f, 0x78, "\x1b[38;2;85;85;85m"},
      {ColourDepth::Direct, -1, 0x41, "\x1b[38;2;0;0;170;48;2;170;0;0m"},
  };
  for (const Case& c : cases) {
    // The cast makes the attribute print as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(colourChange(c.depth, c.from, c.to), c.sequence) << c.from << " to " << int(c.to);
  }
}

}  // namespace
}  // namespace zem
