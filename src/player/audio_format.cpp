// Float and 16-bit samples to the stored forms: 8-bit unsigned, 16-bit signed, 32-bit float.
#include "player/audio_format.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zem {
namespace {

// Shifts take the low byte first whatever the host's byte order: -2, which is 0xfffe, is stored as
// fe ff.
void putLittle16(uint8_t* out, int16_t value) {
  out[0] = static_cast<uint8_t>(value & 0xff);
  out[1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

void putLittle32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Scaled by 2^(bits-1) so 16-bit decoder output passes through unchanged.
long scaled(float sample, float scale, long low, long high) {
  // Rounding comes before the limit, so a full-scale 1.0 at 16 bits becomes 32768 and is then held
  // at 32767, the highest value the narrowing casts of the callers can keep.
  return std::clamp(std::lround(sample * scale), low, high);
}

}  // namespace

int bytesPerSample(SampleType type) {
  switch (type) {
    case SampleType::Unsigned8: return 1;
    case SampleType::Signed16: return 2;
    case SampleType::Float32: return 4;
  }
  return 2;
}

std::vector<uint8_t> encodeSamples(const float* samples, size_t count, SampleType type) {
  std::vector<uint8_t> bytes(count * bytesPerSample(type));
  for (size_t i = 0; i < count; ++i) {
    switch (type) {
      case SampleType::Unsigned8:
        // Unsigned 8-bit sound rests at 128: 0.0 is stored as 128, -1.0 as 0 and 1.0, held at 127,
        // as 255.
        bytes[i] = static_cast<uint8_t>(scaled(samples[i], 128.0f, -128, 127) + 128);
        break;
      case SampleType::Signed16:
        putLittle16(&bytes[2 * i], static_cast<int16_t>(scaled(samples[i], 32768.0f, -32768, 32767)));
        break;
      case SampleType::Float32:
        putLittle32(&bytes[4 * i], std::bit_cast<uint32_t>(std::clamp(samples[i], -1.0f, 1.0f)));
        break;
    }
  }
  return bytes;
}

std::vector<uint8_t> encodeSamples(const int16_t* samples, size_t count, SampleType type) {
  // On a big-endian host this shortcut would store the bytes swapped, so there the loop below
  // writes them one by one.
  if (type == SampleType::Signed16 && std::endian::native == std::endian::little) {
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(samples);  // already the stored form
    return std::vector<uint8_t>(stored, stored + 2 * count);
  }
  std::vector<uint8_t> bytes(count * bytesPerSample(type));
  for (size_t i = 0; i < count; ++i) {
    switch (type) {
      case SampleType::Unsigned8:
        // Only the top needs a limit: 32767 rounds to 128 and is held at 127, while -32768 gives
        // exactly -128, stored as 0.
        bytes[i] = static_cast<uint8_t>(std::min(roundedQuotient(samples[i], 256), 127L) + 128);
        break;
      case SampleType::Signed16: putLittle16(&bytes[2 * i], samples[i]); break;
      case SampleType::Float32: putLittle32(&bytes[4 * i], std::bit_cast<uint32_t>(samples[i] / 32768.0f)); break;
    }
  }
  return bytes;
}

}  // namespace zem
