// One song's way from its decoder to the output, a chunk at a time. Where nothing needs
// floats (an engine of 16-bit samples, an output that stores 16 bits, full separation and
// no effect) the engine's samples go straight on, the volume and the mono mix worked on
// them as whole numbers; otherwise they go as floats through the separation, the effect,
// the volume and the mono mix. Both ways give the same samples.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/audio_output.h"
#include "player/decoder.h"
#include "player/effects.h"

namespace zem {

class RenderPath {
 public:
  RenderPath(Decoder& decoder, const AudioFormat& format, int stereoPanning, std::unique_ptr<AudioEffect> effect);

  // Renders up to `frames` frames and mixes them at `volume`; the frames rendered, 0 at
  // the song's end.
  size_t render(size_t frames, int volume);
  // Hands the frames the last render made to the output; false when it failed.
  bool write(AudioOutput& output, size_t frames) const;

  bool sixteenBit() const { return sixteenBit_; }

 private:
  size_t renderFloats(size_t frames, int volume);

  Decoder& decoder_;
  AudioFormat format_;
  int stereoPanning_;
  std::unique_ptr<AudioEffect> effect_;
  bool sixteenBit_;
  std::vector<int16_t> samples_;
  std::vector<float> floats_;
};

}  // namespace zem
