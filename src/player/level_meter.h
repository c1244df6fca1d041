// A channel's level as a bar of block glyphs, two steps to a cell: green, then yellow,
// then red towards its far end, and dim dots where it does not reach. The left side's
// bar grows leftwards from the middle of the row, the right side's rightwards.
#pragma once

#include <cstdint>
#include <vector>

namespace zem {

struct MeterCell {
  uint8_t glyph;
  uint8_t attribute;
  friend bool operator==(MeterCell, MeterCell) = default;
};

// `width` cells in screen order, for a level from 0 to 1.
std::vector<MeterCell> meterCells(float level, int width, bool growsLeft);

}  // namespace zem
