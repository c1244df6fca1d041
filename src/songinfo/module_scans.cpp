// Scans over a module's bytes. Each reads byte by byte through readByteAt, so the rule
// for the end of the file holds here as everywhere.
#include "songinfo/module_scans.h"

#include <cstddef>
#include <string>

namespace zem {
namespace {

constexpr uint8_t kEndMarker = 255;
constexpr int16_t kLargestFigure = 32767;

constexpr int64_t kOrderListStart = 1040;
constexpr int16_t kOrderListBytes = 101;
constexpr uint8_t kEndOfSong = 99;

constexpr int64_t kWindowStart = 49;
constexpr size_t kScanWindowBytes = 8000;

}  // namespace

// Blanks beyond the end would never make a 255, so the end of the file stops the scan.
int16_t scanToEndMarker(ModuleBytes& bytes, int64_t start) {
  int16_t count = 0;
  for (int64_t offset = start; offset < bytes.length() && count < kLargestFigure; ++offset) {
    if (bytes.readByteAt(offset) == kEndMarker) break;
    ++count;
  }
  return count;
}

int16_t scanOrderList(ModuleBytes& bytes) {
  for (int16_t k = 0; k < kOrderListBytes; ++k) {
    if (bytes.readByteAt(kOrderListStart + k) == kEndOfSong) return k;
  }
  return kOrderListBytes;
}

int16_t s3mFirstMarker(ModuleBytes& bytes) {
  const std::string window = bytes.readBlockAt(kWindowStart, kScanWindowBytes);
  const size_t found = window.find("SCR");
  if (found == std::string::npos) return static_cast<int16_t>(kWindowStart);
  return static_cast<int16_t>(kWindowStart + static_cast<int64_t>(found) + 1);
}

int16_t countUsedInstruments(ModuleBytes& bytes, const ModuleStats& stats) {
  if (!stats.firstMarker) return 0;
  int16_t used = 0;
  for (int16_t k = 0; k < stats.instrumentSlots; ++k) {
    const int64_t offset = int64_t{*stats.firstMarker} + int64_t{k} * stats.markerStride;
    if (bytes.readByteAt(offset) > 0) ++used;
  }
  return used;
}

}  // namespace zem
