// Wave and noise synthesis.
#include "demo/waveforms.h"

#include <cmath>
#include <numbers>

namespace zem::demo {

namespace {

// Waves and noise are computed as doubles from -1 to 1, scaled by the amplitude and rounded to
// signed bytes, so an amplitude above 127 would not fit.
double waveAt(Wave wave, double phase) {  // phase in [0, 1)
  switch (wave) {
    case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw: return 2.0 * phase - 1.0;
    case Wave::Sine: return std::sin(2.0 * std::numbers::pi * phase);
  }
  return 0.0;
}

}  // namespace

std::vector<int8_t> waveCycles(Wave wave, size_t length, int amplitude) {
  std::vector<int8_t> data(length);
  for (size_t i = 0; i < length; ++i) {
    // The phase restarts every 32 samples; a length that is no multiple of 32 ends mid-cycle, and
    // a loop over it would jump.
    double phase = static_cast<double>(i % kCyclePeriod) / kCyclePeriod;
    data[i] = static_cast<int8_t>(std::lround(amplitude * waveAt(wave, phase)));
  }
  return data;
}

std::vector<int8_t> noiseBurst(size_t length, int amplitude, uint32_t seed) {
  std::vector<int8_t> data(length);
  uint32_t state = seed;
  for (size_t i = 0; i < length; ++i) {
    state = state * 1664525u + 1013904223u;  // a plain linear congruential generator
    // The top byte, 0 to 255, maps to -1 to 1.
    double white = static_cast<double>(state >> 24) / 127.5 - 1.0;
    double envelope = 1.0 - static_cast<double>(i) / static_cast<double>(length);
    // Squaring the envelope speeds the fade: halfway through, a quarter of the amplitude is left.
    data[i] = static_cast<int8_t>(std::lround(amplitude * white * envelope * envelope));
  }
  return data;
}

Instrument toneInstrument(const std::string& name, Wave wave, size_t length, int amplitude) {
  Instrument instrument;
  instrument.name = name;
  instrument.data = waveCycles(wave, length, amplitude);
  instrument.loopStart = 0;
  instrument.loopLength = length;
  return instrument;
}

Instrument drumInstrument(const std::string& name, size_t length) {
  Instrument instrument;
  instrument.name = name;
  // The fixed seed makes equal lengths give identical drums; loopLength stays 0, so they play
  // once.
  instrument.data = noiseBurst(length, 110, 0x5EED);
  return instrument;
}

}  // namespace zem::demo
