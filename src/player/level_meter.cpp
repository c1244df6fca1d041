#include "player/level_meter.h"

#include <algorithm>
#include <cmath>

namespace zem {
namespace {

constexpr uint8_t kFull = 219;       // █
constexpr uint8_t kLeftHalf = 221;   // ▌
constexpr uint8_t kRightHalf = 222;  // ▐
constexpr uint8_t kUnlit = 250;      // ·
constexpr uint8_t kUnlitColour = 8;  // dark grey

// The colour of the cell `step` cells away from the middle.
uint8_t litColour(int step, int width) {
  if (step * 20 < width * 12) return 10;  // light green for the first 60 %
  if (step * 20 < width * 17) return 14;  // yellow up to 85 %
  return 12;                              // light red
}

}  // namespace

std::vector<MeterCell> meterCells(float level, int width, bool growsLeft) {
  const int halves = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 2 * width));
  std::vector<MeterCell> cells(static_cast<size_t>(std::max(width, 0)));
  for (int step = 0; step < width; ++step) {
    MeterCell cell{kUnlit, kUnlitColour};
    if (halves >= 2 * (step + 1)) cell = {kFull, litColour(step, width)};
    else if (halves == 2 * step + 1) cell = {growsLeft ? kRightHalf : kLeftHalf, litColour(step, width)};
    cells[static_cast<size_t>(growsLeft ? width - 1 - step : step)] = cell;
  }
  return cells;
}

}  // namespace zem
