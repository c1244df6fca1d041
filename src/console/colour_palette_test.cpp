// The VGA palette and how each terminal depth is chosen and spelled.
#include "console/colour_palette.h"

#include <gtest/gtest.h>

#include <array>

namespace zem {
namespace {

TEST(ColourPalette, DepthFromWhatTheTerminalSays) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourDepth depth;
  };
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
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

int distance(const std::array<int, 3>& a, const VgaColour& b) {
  const int red = a[0] - b.red, green = a[1] - b.green, blue = a[2] - b.blue;
  return red * red + green * green + blue * blue;
}

// The terminal's own 16 (entries 0 to 15) are never used: they are what differs.
TEST(ColourPalette, EachColourHasItsNearestFixedEntry) {
  for (int dos = 0; dos < 16; ++dos) {
    const VgaColour& colour = vgaColour(dos);
    ASSERT_GE(colour.nearest256, 16) << dos;
    for (int index = 16; index < 256; ++index) {
      EXPECT_LE(distance(paletteEntry(colour.nearest256), colour),
                distance(paletteEntry(index), colour))
          << "colour " << dos << " is nearer to entry " << index;
    }
  }
}

TEST(ColourPalette, Parameters) {
  EXPECT_EQ(foregroundParameters(ColourDepth::Ansi16, 9), "94");
  EXPECT_EQ(backgroundParameters(ColourDepth::Ansi16, 1), "44");
  EXPECT_EQ(foregroundParameters(ColourDepth::Indexed256, 8), "38;5;240");
  EXPECT_EQ(backgroundParameters(ColourDepth::Indexed256, 7), "48;5;248");
  EXPECT_EQ(foregroundParameters(ColourDepth::Direct, 6), "38;2;170;85;0");
  EXPECT_EQ(backgroundParameters(ColourDepth::Direct, 4), "48;2;170;0;0");
}

}  // namespace
}  // namespace zem
