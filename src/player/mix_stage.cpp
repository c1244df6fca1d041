// Separation works on the middle and the difference of the two sides.
#include "player/mix_stage.h"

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

}  // namespace zem
