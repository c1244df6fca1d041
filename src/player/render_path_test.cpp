/*
 * Plays a fixed run of samples through RenderPath, from a decoder that tells itself as a 16-bit or
 * a float engine, into an output that collects the encoded bytes. Each case is played twice: once
 * with the engine it names and once with a float engine, which forces the float way. The bytes of
 * both runs must match, and the write counters tell which form reached the output.
 */
#include "player/render_path.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zem {
namespace {

// A song of fixed 16-bit frames, told as an engine of either sample form.
class FixedDecoder : public Decoder {
 public:
  FixedDecoder(std::vector<int16_t> samples, SampleType type) : samples_(std::move(samples)), type_(type) {}

  const SongInfo& info() const override { return info_; }
  SongPosition position() const override { return {}; }
  const std::vector<ChannelState>& channels() const override { return channels_; }
  void jumpToOrder(int) override {}
  void seek(double) override {}
  void setMuted(int, bool) override {}
  SampleType sampleType() const override { return type_; }

  size_t render(float* stereo, size_t frames) override {
    // The division by a power of two is exact in a float: -32768 becomes -1.0, and 32767 stays
    // just below 1.0.
    return renderAs(stereo, frames, [](int16_t s) { return s / 32768.0f; });
  }
  size_t render(int16_t* stereo, size_t frames) override {
    return renderAs(stereo, frames, [](int16_t s) { return s; });
  }

 private:
  // Both render() overloads come through here, so the two engine forms differ in the conversion
  // alone and give the same frames for the same calls.
  template <typename Sample, typename Convert>
  size_t renderAs(Sample* stereo, size_t frames, Convert convert) {
    // Two samples make a frame. The 5008 samples of songFrames() are 2504 frames, so calls for
    // 1024 give 1024, 1024, 456 and then 0, which ends the loop in play().
    const size_t done = std::min(frames, (samples_.size() - at_) / 2);
    for (size_t i = 0; i < 2 * done; ++i) stereo[i] = convert(samples_[at_ + i]);
    at_ += 2 * done;
    return done;
  }

  std::vector<int16_t> samples_;
  SampleType type_;
  size_t at_ = 0;
  SongInfo info_;
  std::vector<ChannelState> channels_;
};

// Keeps what it is given in the stored form, and in which form it came.
class StoringOutput : public AudioOutput {
 public:
  bool open(const AudioFormat& format, std::string&) override {
    format_ = format;
    return true;
  }
  bool write(const float* samples, size_t frames) override {
    ++floatWrites;
    return store(encodeSamples(samples, frames * format_.channels, format_.sampleType));
  }
  bool write(const int16_t* samples, size_t frames) override {
    // Counted apart from the float writes, so that a test can see the way taken from outside as
    // well as from sixteenBit().
    ++sixteenBitWrites;
    return store(encodeSamples(samples, frames * format_.channels, format_.sampleType));
  }
  void finish() override {}
  bool isLive() const override { return false; }

  std::vector<uint8_t> bytes;
  int floatWrites = 0;
  int sixteenBitWrites = 0;

 private:
  bool store(const std::vector<uint8_t>& encoded) {
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    return true;
  }

  AudioFormat format_;
};

// Frames over the whole range, the ends among them, and a count that leaves a short last chunk.
std::vector<int16_t> songFrames() {
  std::vector<int16_t> samples;
  // The product is unsigned and wraps at 32 bits; its upper half becomes the sample, so neighbours
  // lie far apart. For i = 1 the upper half is 40503, which as int16_t is -25033.
  for (int i = 0; i < 2 * 2500; ++i) samples.push_back(static_cast<int16_t>(i * 2654435761u >> 16));
  // Four frames for the extremes: opposite ends, both at the top, both at the bottom, and a pair
  // around zero that cancels out in mono.
  samples.insert(samples.end(), {-32768, 32767, 32767, 32767, -32768, -32768, -1, 1});
  return samples;
}

struct Played {
  StoringOutput output;
  bool sixteenBit = false;
};

// The result goes out through a reference because ASSERT_TRUE needs a function that returns void.
void play(Played& played, SampleType engine, const AudioFormat& format, int panning, bool echo, int volume) {
  FixedDecoder decoder(songFrames(), engine);
  // The echo is made anew for each run, so no sound is carried from one run into the next.
  RenderPath path(decoder, format, panning, echo ? makeEcho(format.rate, 5, 0.5, 0.5) : nullptr);
  played.sixteenBit = path.sixteenBit();
  std::string error;
  played.output.open(format, error);
  while (size_t frames = path.render(1024, volume)) ASSERT_TRUE(path.write(played.output, frames));
}

// The 16-bit way is taken only where nothing needs floats, and where it is, the output
// receives the bytes the float way gives the same song.
TEST(RenderPath, SixteenBitWhereNothingNeedsFloatsAndTheSameSoundEitherWay) {
  struct Case {
    SampleType engine, stored;
    int channels, panning;
    bool echo;
    int volume;
    bool sixteenBit;
  };
  using enum SampleType;
  // The first four cases vary the volume and the channels, which the 16-bit way handles itself.
  // Each of the other five breaks one condition: separation 32, separation 100, an echo, 8-bit
  // storage, a float engine.
  for (const Case& c : {Case{Signed16, Signed16, 2, 64, false, 64, true}, Case{Signed16, Signed16, 2, 64, false, 37, true},
                        Case{Signed16, Signed16, 1, 64, false, 64, true}, Case{Signed16, Signed16, 1, 64, false, 1, true},
                        Case{Signed16, Signed16, 2, 32, false, 64, false}, Case{Signed16, Signed16, 2, 100, false, 64, false},
                        Case{Signed16, Signed16, 2, 64, true, 64, false}, Case{Signed16, Unsigned8, 2, 64, false, 64, false},
                        Case{Float32, Signed16, 2, 64, false, 64, false}}) {
    const std::string label = "channels " + std::to_string(c.channels) + " panning " + std::to_string(c.panning) +
                              " volume " + std::to_string(c.volume) + (c.echo ? " echo" : "");
    const AudioFormat format{44100, c.channels, c.stored, 0};
    Played engine, floats;
    play(engine, c.engine, format, c.panning, c.echo, c.volume);
    play(floats, Float32, format, c.panning, c.echo, c.volume);
    EXPECT_EQ(engine.sixteenBit, c.sixteenBit) << label;
    EXPECT_EQ(engine.output.sixteenBitWrites > 0, c.sixteenBit) << label;
    EXPECT_EQ(engine.output.floatWrites > 0, !c.sixteenBit) << label;
    const size_t frames = songFrames().size() / 2;
    // The size is checked against the song itself, as two runs that both stopped early would still
    // compare equal.
    ASSERT_EQ(engine.output.bytes.size(), frames * c.channels * bytesPerSample(c.stored)) << label;
    EXPECT_EQ(engine.output.bytes, floats.output.bytes) << label;
  }
}

}  // namespace
}  // namespace zem
