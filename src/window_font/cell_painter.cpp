// One row of eight pixels per glyph byte; this runs for every changed cell of a frame.
#include "window_font/cell_painter.h"

#include <cstddef>

#include "console/colour_palette.h"

namespace zem {

uint32_t vgaPixel(int dosColour) {
  const VgaColour& colour = vgaColour(dosColour);
  return 0xFF000000u | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
}

void paintCell(uint32_t* pixels, int pitch, int column, int row, const VgaFont& font,
               uint8_t glyph, uint32_t foreground, uint32_t background) {
  uint32_t* line = pixels + std::ptrdiff_t(row) * font.height * pitch + std::ptrdiff_t(column) * 8;
  const std::array<uint8_t, 16>& rows = font.glyphs[glyph];
  for (int y = 0; y < font.height; ++y, line += pitch) {
    const unsigned bits = rows[std::size_t(y)];
    for (int x = 0; x < 8; ++x) line[x] = bits & (0x80u >> x) ? foreground : background;
  }
}

}  // namespace zem
