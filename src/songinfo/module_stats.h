// What identifying a module tells: its format's name and the few figures read from fixed
// places of its header. Filled anew by every identification.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zem {

struct ModuleStats {  // every field starts at 0
  std::string formatName;  // empty for a file of no known format
  int16_t channels = 0, patterns = 0, instrumentSlots = 0, usedInstruments = 0;
  std::optional<int16_t> firstMarker;  // none for a format without instrument scan
  int16_t markerStride = 0;
  // The later formats tell patterns and order positions apart, and samples from
  // instruments.
  int16_t orders = 0, samples = 0;
};

}  // namespace zem
