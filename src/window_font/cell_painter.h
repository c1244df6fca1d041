// Painting text cells into a 32-bit pixel buffer in the VGA's font and colours.
#pragma once

#include <cstdint>

#include "window_font/vga_font.h"

namespace zem {

// 0xFFRRGGBB of DOS colour 0..15 in the VGA palette (console/colour_palette.h vgaColour).
uint32_t vgaPixel(int dosColour);

// Paints one cell, 8 x font.height pixels, at cell (column, row) of a 32-bit pixel buffer
// whose rows are `pitch` pixels apart: the glyph's set bits in `foreground`, the rest in
// `background`.
void paintCell(uint32_t* pixels, int pitch, int column, int row, const VgaFont& font,
               uint8_t glyph, uint32_t foreground, uint32_t background);

}  // namespace zem
