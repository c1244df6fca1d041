/*
 * Checks the meter's shape and its colours separately, the shape through a helper that drops the
 * attributes.
 */
#include "player/level_meter.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

std::string glyphs(const std::vector<MeterCell>& cells) {
  std::string text;
  for (const MeterCell& cell : cells) text += static_cast<char>(cell.glyph);
  return text;
}

TEST(LevelMeter, GrowsFromTheMiddleInHalfCells) {
  EXPECT_EQ(glyphs(meterCells(0, 4, false)), "\xfa\xfa\xfa\xfa");
  EXPECT_EQ(glyphs(meterCells(1, 4, false)), "\xdb\xdb\xdb\xdb");
  // 0.375 of 8 half cells is 3: one full cell and one half.
  EXPECT_EQ(glyphs(meterCells(0.375f, 4, false)), "\xdb\xdd\xfa\xfa") << "three halves, the left half lit";
  EXPECT_EQ(glyphs(meterCells(0.375f, 4, true)), "\xfa\xfa\xde\xdb") << "the left side grows leftwards";
  EXPECT_EQ(glyphs(meterCells(3.0f, 2, false)), "\xdb\xdb") << "above full stays full";
}

TEST(LevelMeter, GreenThenYellowThenRedTowardsTheEnd) {
  const std::vector<MeterCell> full = meterCells(1, 12, false);
  EXPECT_EQ(full.front().attribute, 10);
  // Of 12 cells, steps 0 to 7 are green (7 * 20 < 144), 8 to 10 yellow (10 * 20 < 204) and 11 red,
  // so index 8 is the first yellow one.
  EXPECT_EQ(full[8].attribute, 14);
  EXPECT_EQ(full.back().attribute, 12);
  EXPECT_EQ(meterCells(0, 12, false).back().attribute, 8);
}

}  // namespace
}  // namespace zem
