// What the player hands to an output: interleaved float frames in -1..1, and the form the
// output stores or plays them in.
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

// The samples in the output's form, little-endian as WAV and the device take them.
std::vector<uint8_t> encodeSamples(const float* samples, size_t count, SampleType type);

}  // namespace zem
