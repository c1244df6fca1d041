// What the player hands to an output: interleaved frames of 16-bit samples or of floats
// in -1..1, and the form the output stores or plays them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zem {

enum class SampleType { Unsigned8, Signed16, Float32 };

struct AudioFormat {
  int rate = 44100;
  int channels = 2;  // 1 or 2
  SampleType sampleType = SampleType::Signed16;
  int bufferFrames = 0;  // the device's buffer; 0 leaves its default
};

int bytesPerSample(SampleType type);

// The samples in the output's form, little-endian as WAV and the device take them. A
// 16-bit sample s is stored as the float s / 32768 is.
std::vector<uint8_t> encodeSamples(const float* samples, size_t count, SampleType type);
std::vector<uint8_t> encodeSamples(const int16_t* samples, size_t count, SampleType type);

// value / divisor (above 0) to the nearest whole number, halves away from zero as
// std::lround rounds them.
inline long roundedQuotient(long value, long divisor) {
  return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}

}  // namespace zem
