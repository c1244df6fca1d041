// Painting cells: the VGA's colours as pixels, and two glyphs painted side by side.
#include "window_font/cell_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zem {
namespace {

TEST(CellPainter, VgaColoursAsOpaquePixels) {
  const uint32_t expected[16] = {
      0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
      0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
  };
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(vgaPixel(colour), expected[colour]) << colour;
}

// Two cells of a 3-row font at cells (1, 1) and (2, 1) of a buffer 4 cells wide with a
// wider pitch; every pixel outside the two cells keeps its mark.
TEST(CellPainter, PaintsTwoGlyphsSideBySideAndNothingElse) {
  VgaFont font;
  font.height = 3;
  font.glyphs['L'] = {0x80, 0x80, 0xFF};
  font.glyphs['/'] = {0x03, 0x18, 0xC0};
  constexpr int kPitch = 37, kRows = 3 * 3;
  constexpr uint32_t kMark = 0x12345678, kInk = 1, kPaper = 2, kInk2 = 3, kPaper2 = 4;
  std::vector<uint32_t> pixels(std::size_t(kPitch) * kRows, kMark);
  paintCell(pixels.data(), kPitch, 1, 1, font, 'L', kInk, kPaper);
  paintCell(pixels.data(), kPitch, 2, 1, font, '/', kInk2, kPaper2);

  // Pixels 8..23 of rows 3..5: 'L' in 1 on 2, then '/' in 3 on 4.
  const char* const painted[] = {
      "1222222244444433",
      "1222222244433444",
      "1111111133444444",
  };
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kPitch; ++x) {
      uint32_t expected = kMark;
      if (y >= 3 && y < 6 && x >= 8 && x < 24) expected = uint32_t(painted[y - 3][x - 8] - '0');
      EXPECT_EQ(pixels[std::size_t(y * kPitch + x)], expected) << "x " << x << " y " << y;
    }
  }
}

}  // namespace
}  // namespace zem
