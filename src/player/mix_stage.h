// The steps between the decoder and the output that the options set: stereo separation,
// volume and the mono mix, on floats, and the volume and the mono mix on 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zem {

// 64 keeps the engine's full separation, 0 mixes both sides to the middle, values
// between narrow it, and 100 (surround) doubles the difference between the sides.
void applySeparation(float* stereo, size_t frames, int stereoPanning);

// Volume 64 leaves the sound as it is; each halving is about 6 dB quieter.
void applyVolume(float* samples, size_t count, int volume);

// Puts the mean of each frame's two sides into the first `frames` samples.
void mixToMono(float* stereo, size_t frames);

// The volume, and the mono mix when `mono`, on 16-bit stereo frames at full separation:
// each sample rounded once, to the value the float steps and the 16-bit store give.
void mixSixteenBit(int16_t* stereo, size_t frames, int volume, bool mono);

}  // namespace zem
