// Separation works on the middle and the difference of the two sides. On 16-bit samples
// the float steps are exact up to their rounding to 16 bits: a sample times a volume of
// at most 64 (and the sum of two for mono) fits a float's mantissa.
#include "player/mix_stage.h"

#include "player/audio_format.h"

namespace zem {

void applySeparation(float* stereo, size_t frames, int stereoPanning) {
  if (stereoPanning == 64) return;
  const float width = stereoPanning > 64 ? 2.0f : stereoPanning / 64.0f;
  for (size_t i = 0; i < frames; ++i) {
    float middle = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
    float side = (stereo[2 * i] - stereo[2 * i + 1]) / 2 * width;
    stereo[2 * i] = middle + side;
    stereo[2 * i + 1] = middle - side;
  }
}

void applyVolume(float* samples, size_t count, int volume) {
  if (volume == 64) return;
  const float gain = volume / 64.0f;
  for (size_t i = 0; i < count; ++i) samples[i] *= gain;
}

void mixToMono(float* stereo, size_t frames) {
  for (size_t i = 0; i < frames; ++i) stereo[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
}

void mixSixteenBit(int16_t* stereo, size_t frames, int volume, bool mono) {
  if (mono) {
    for (size_t i = 0; i < frames; ++i)
      stereo[i] = static_cast<int16_t>(roundedQuotient((long{stereo[2 * i]} + stereo[2 * i + 1]) * volume, 128));
    return;
  }
  if (volume == 64) return;
  for (size_t i = 0; i < 2 * frames; ++i)
    stereo[i] = static_cast<int16_t>(roundedQuotient(long{stereo[i]} * volume, 64));
}

}  // namespace zem
