// The echo and the reverb. The reverb is the classic arrangement of eight parallel
// damped comb filters into four all-pass filters per channel, the right channel's
// delays a little longer than the left's for width.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "player/effects.h"

namespace zem {
namespace {

// A ring buffer with one position for reading and writing. Callers read first and then write once
// per sample, so a value comes back after as many writes as the line is long.
class DelayLine {
 public:
  // At least one slot, as an empty buffer would make the remainder in writeAndAdvance divide by
  // zero.
  explicit DelayLine(size_t length) : buffer_(std::max<size_t>(length, 1)) {}
  float read() const { return buffer_[at_]; }
  void writeAndAdvance(float value) {
    buffer_[at_] = value;
    at_ = (at_ + 1) % buffer_.size();
  }

 private:
  std::vector<float> buffer_;
  size_t at_ = 0;
};

// Each side has its own line, kept between calls, so echoes run on across blocks. Feedback shapes
// what goes back into the line and mix only what is heard: with feedback 0.4 the repeats of a
// sample are 1, 0.4 and 0.16 times as strong, each then scaled by mix.
class Echo : public AudioEffect {
 public:
  Echo(size_t delayFrames, float feedback, float mix)
      : lines_{DelayLine(delayFrames), DelayLine(delayFrames)}, feedback_(feedback), mix_(mix) {}

  void process(float* stereo, size_t frames) override {
    for (size_t i = 0; i < 2 * frames; ++i) {
      // Even positions are left and odd ones right, which holds because a block starts on a whole
      // frame.
      DelayLine& line = lines_[i % 2];
      float delayed = line.read();
      line.writeAndAdvance(stereo[i] + feedback_ * delayed);
      stereo[i] += mix_ * delayed;
    }
  }

 private:
  std::array<DelayLine, 2> lines_;
  float feedback_;
  float mix_;
};

// A delay that feeds back through a low-pass filter, so high tones fade sooner than low ones with
// each pass.
class Comb {
 public:
  Comb(size_t length, float feedback, float damping) : line_(length), feedback_(feedback), damping_(damping) {}
  float process(float input) {
    float output = line_.read();
    // With damping 0.2 this is 0.8 of the new value plus 0.2 of the last filtered one; with 0 the
    // loop is unfiltered. The output itself is returned undamped.
    filtered_ = output * (1 - damping_) + filtered_ * damping_;
    line_.writeAndAdvance(input + filtered_ * feedback_);
    return output;
  }

 private:
  DelayLine line_;
  float feedback_;
  float damping_;
  float filtered_ = 0;
};

// Thickens the combs' sum into denser reflections. A single 1 comes out as -1 at once, as 1 after
// the line's length and as 0.5 after twice that.
class AllPass {
 public:
  explicit AllPass(size_t length) : line_(length) {}
  float process(float input) {
    float buffered = line_.read();
    line_.writeAndAdvance(input + buffered * 0.5f);
    return buffered - input;
  }

 private:
  DelayLine line_;
};

// Delay lengths in frames at 44.1 kHz; the right channel adds kStereoSpread.
constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassLengths = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;  // keeps eight combs in feedback from clipping

struct ReverbChannel {
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;

  // The combs run side by side on the same input and are summed; the all-pass filters then run one
  // after another on that sum.
  float process(float input) {
    float sum = 0;
    for (Comb& comb : combs) sum += comb.process(input);
    for (AllPass& allPass : allPasses) sum = allPass.process(sum);
    return sum;
  }
};

class Reverb : public AudioEffect {
 public:
  Reverb(int rate, float room, float damping, float mix) : mix_(mix) {
    const double scale = rate / 44100.0;
    // A room of 0 to 1 maps to 0.7 to 0.98, and 0.5 to 0.84. Staying below 1 is what lets the tail
    // die away.
    const float feedback = 0.7f + 0.28f * room;
    for (int side = 0; side < 2; ++side) {
      // Scaling keeps the delay times the same at other rates: at 48000 Hz the first comb has 1215
      // frames on the left and 1240 on the right.
      for (int length : kCombLengths)
        channels_[side].combs.emplace_back(std::lround((length + side * kStereoSpread) * scale), feedback,
                                           0.4f * damping);
      for (int length : kAllPassLengths)
        channels_[side].allPasses.emplace_back(std::lround((length + side * kStereoSpread) * scale));
    }
  }

  void process(float* stereo, size_t frames) override {
    for (size_t i = 0; i < frames; ++i) {
      // Both sides feed one mono input, taken before the loop below overwrites the frame in place;
      // the width comes from the differing delays alone.
      float input = (stereo[2 * i] + stereo[2 * i + 1]) * kInputGain;
      for (int side = 0; side < 2; ++side)
        stereo[2 * i + side] = stereo[2 * i + side] * (1 - mix_) + 3 * mix_ * channels_[side].process(input);
    }
  }

 private:
  std::array<ReverbChannel, 2> channels_;
  float mix_;
};

// A parameter of ZEM.INI: its fallback when the line leaves it out, and the range the
// engine takes; a value outside it (NaN and the infinities are) refuses the effect.
struct Parameter {
  const char* key;
  double fallback;
  double low, high;
  const char* range;  // as the message says it
};

constexpr Parameter kDelay = {"delay", 300, 1, 2000, "1 to 2000"};
// The ceiling below 1 makes each repeat of the echo weaker than the one before.
constexpr Parameter kFeedback = {"feedback", 0.4, 0, 0.95, "0 to 0.95"};
constexpr Parameter kEchoMix = {"mix", 0.4, 0, 1, "0 to 1"};
constexpr Parameter kRoom = {"room", 0.5, 0, 1, "0 to 1"};
constexpr Parameter kDamping = {"damping", 0.5, 0, 1, "0 to 1"};
constexpr Parameter kReverbMix = {"mix", 0.3, 0, 1, "0 to 1"};

// The value of `parameter`, or nothing with `error` set: the first refusal is the one told.
std::optional<double> valueOf(const EffectDefinition& definition, const Parameter& parameter, std::string& error) {
  // Keys are lower case here and the parser of ZEM.INI lowers those it stores, so a "Delay" in the
  // file is found.
  auto found = definition.parameters.find(parameter.key);
  const double value = found == definition.parameters.end() ? parameter.fallback : found->second;
  // The test asks for a value inside the range because NaN fails every comparison; a test for
  // being outside would let it through.
  if (value >= parameter.low && value <= parameter.high) return value;
  if (error.empty())
    error = "Effect \"" + definition.name + "\" in ZEM.INI: " + parameter.key + " must be a number from " +
            parameter.range;
  return std::nullopt;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::unique_ptr<AudioEffect> makeEcho(int rate, double delayMs, double feedback, double mix) {
  // 300 ms at 44100 Hz makes a line of 13230 frames.
  size_t frames = static_cast<size_t>(std::lround(rate * delayMs / 1000.0));
  return std::make_unique<Echo>(frames, static_cast<float>(feedback), static_cast<float>(mix));
}

std::unique_ptr<AudioEffect> makeReverb(int rate, double room, double damping, double mix) {
  return std::make_unique<Reverb>(rate, static_cast<float>(room), static_cast<float>(damping),
                                  static_cast<float>(mix));
}

EffectResult makeEffect(const EffectDefinition& definition, int rate) {
  std::string kind = lowerCase(definition.kind);
  std::string error;
  if (kind == "echo") {
    // The three are read in this order, so a bad delay is told before a bad mix. They may be
    // dereferenced only once `error` is known to be empty.
    auto delay = valueOf(definition, kDelay, error), feedback = valueOf(definition, kFeedback, error),
         mix = valueOf(definition, kEchoMix, error);
    if (!error.empty()) return {nullptr, error};
    return {makeEcho(rate, *delay, *feedback, *mix), {}};
  }
  if (kind == "reverb") {
    auto room = valueOf(definition, kRoom, error), damping = valueOf(definition, kDamping, error),
         mix = valueOf(definition, kReverbMix, error);
    if (!error.empty()) return {nullptr, error};
    return {makeReverb(rate, *room, *damping, *mix), {}};
  }
  // A definition with a name but no settings line ends here too, its kind being empty.
  return {nullptr, "Effect \"" + definition.name + "\" has no known kind (Echo or Reverb) in ZEM.INI"};
}

}  // namespace zem
