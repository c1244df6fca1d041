// Synthesised instrument samples: looping single-cycle waves and a decaying noise drum.
// One cycle of kCyclePeriod samples at the base rate sounds as middle C.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/song.h"

namespace zem::demo {

constexpr int kCyclePeriod = 32;

enum class Wave { Square, Saw, Sine };

std::vector<int8_t> waveCycles(Wave wave, size_t length, int amplitude);
// Noise fading out to silence, the same for the same seed.
std::vector<int8_t> noiseBurst(size_t length, int amplitude, uint32_t seed);

// A wave sample that loops over all of it, so notes sustain until the next one.
Instrument toneInstrument(const std::string& name, Wave wave, size_t length, int amplitude);
Instrument drumInstrument(const std::string& name, size_t length);

}  // namespace zem::demo
