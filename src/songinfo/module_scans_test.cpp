#include "songinfo/module_scans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "songinfo/module_fixture.h"

namespace zem {
namespace {

using testing::ModuleFixture;

TEST(ScanToEndMarker, CountsUpToA255OrTheEndOfTheFile) {
  struct Case {
    std::string file;
    int64_t start;
    int16_t count;
  };
  const std::vector<Case> cases = {
      {ModuleFixture(100).put(64, {255}), 64, 0},
      {ModuleFixture(100).put(70, {255}).put(80, {255}), 64, 6},
      {ModuleFixture(100), 64, 36},   // the end of the file stops it
      {ModuleFixture(50), 64, 0},     // starts beyond the end
      {ModuleFixture(40000), 0, 32767},  // no figure beyond what the statistics hold
  };
  for (const auto& c : cases) {
    ModuleBytes bytes(c.file);
    EXPECT_EQ(scanToEndMarker(bytes, c.start), c.count) << c.file.size() << " from " << c.start;
  }
}

TEST(S3mFirstMarker, FindsTheFirstScrInsideTheWindow) {
  struct Case {
    std::string file;
    int16_t marker;
  };
  const std::vector<Case> cases = {
      {ModuleFixture(9000).put(44, "SCRM"), 49},               // before the window
      {ModuleFixture(9000).put(49, "SCR").put(200, "SCR"), 50},  // at its start; the first wins
      {ModuleFixture(9000).put(8046, "SCR"), 8047},            // its last three bytes
      {ModuleFixture(9000).put(8047, "SCR"), 49},              // running out of it
      {ModuleFixture(300).put(297, "SC"), 49},                 // cut by the end of the file
  };
  for (const auto& c : cases) {
    ModuleBytes bytes(c.file);
    EXPECT_EQ(s3mFirstMarker(bytes), c.marker);
  }
}

TEST(CountUsedInstruments, ReadsOnlyTheDeclaredRecords) {
  ModuleBytes bytes(ModuleFixture(200).mark(10, 5, {0, 1, 3, 4}));
  ModuleStats stats;
  stats.instrumentSlots = 4;
  stats.markerStride = 5;
  EXPECT_EQ(countUsedInstruments(bytes, stats), 0);  // no marker, nothing read
  stats.firstMarker = 10;
  EXPECT_EQ(countUsedInstruments(bytes, stats), 3);
  stats.instrumentSlots = -1;
  EXPECT_EQ(countUsedInstruments(bytes, stats), 0);
  stats.instrumentSlots = 3;
  stats.firstMarker = 195;  // the last two records lie beyond the end: blanks, so used
  EXPECT_EQ(countUsedInstruments(bytes, stats), 2);
}

}  // namespace
}  // namespace zem
