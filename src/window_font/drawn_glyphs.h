// Glyphs drawn here in the VGA's shapes for the codes where Debian's console fonts have
// none, or one that is not the VGA's; they take the place of the fonts' glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zem {

struct DrawnGlyph {
  uint8_t code;
  std::array<uint8_t, 16> rows;  // the first `height` rows are used
};

// The glyphs drawn for the font of `height` rows (8 or 16); empty for other heights.
std::span<const DrawnGlyph> drawnGlyphs(int height);

}  // namespace zem
