// The short scans of a module header: counting up to an end marker, finding the first
// instrument record of the S3M layout, and counting the instrument records in use.
#pragma once

#include <cstdint>

#include "songinfo/module_bytes.h"
#include "songinfo/module_stats.h"

namespace zem {

// The bytes from `start` before the first 255, or up to the end of the file when no 255
// comes first. At most 32767, the largest figure the statistics hold.
int16_t scanToEndMarker(ModuleBytes& bytes, int64_t start);

// The order bytes at 1040 to 1140 before the first 99; 101 when none of them is 99.
int16_t scanOrderList(ModuleBytes& bytes);

// One past the start of the first "SCR" in the 8000 bytes from 49; 49 when there is none.
int16_t s3mFirstMarker(ModuleBytes& bytes);

// The records among instrumentSlots whose marker byte is not 0; 0 without a marker.
int16_t countUsedInstruments(ModuleBytes& bytes, const ModuleStats& stats);

}  // namespace zem
