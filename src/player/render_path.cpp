// The two ways from the decoder to the output, chosen once for the song.
#include "player/render_path.h"

#include "player/mix_stage.h"

namespace zem {

// The last initializer tests the member effect_, since the parameter has been moved from by then.
// This relies on effect_ being declared before sixteenBit_ in the class.
RenderPath::RenderPath(Decoder& decoder, const AudioFormat& format, int stereoPanning,
                       std::unique_ptr<AudioEffect> effect)
    : decoder_(decoder), format_(format), stereoPanning_(stereoPanning), effect_(std::move(effect)),
      sixteenBit_(decoder.sampleType() == SampleType::Signed16 && format.sampleType == SampleType::Signed16 &&
                  stereoPanning == 64 && !effect_) {}

size_t RenderPath::render(size_t frames, int volume) {
  if (!sixteenBit_) return renderFloats(frames, volume);
  // Decoders give interleaved stereo whatever the output has, so 1024 frames need 2048 samples.
  samples_.resize(2 * frames);
  const size_t done = decoder_.render(samples_.data(), frames);
  mixSixteenBit(samples_.data(), done, volume, format_.channels == 1);
  return done;
}

size_t RenderPath::renderFloats(size_t frames, int volume) {
  floats_.resize(2 * frames);
  const size_t done = decoder_.render(floats_.data(), frames);
  applySeparation(floats_.data(), done, stereoPanning_);
  if (effect_) effect_->process(floats_.data(), done);
  // The data is still stereo here, hence 2 * done samples; the mono mix has to come after this.
  applyVolume(floats_.data(), 2 * done, volume);
  if (format_.channels == 1) mixToMono(floats_.data(), done);
  return done;
}

bool RenderPath::write(AudioOutput& output, size_t frames) const {
  // Picks the buffer the last render() filled, so `frames` must not exceed what that call
  // returned.
  return sixteenBit_ ? output.write(samples_.data(), frames) : output.write(floats_.data(), frames);
}

}  // namespace zem
