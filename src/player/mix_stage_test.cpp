#include "player/mix_stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/audio_format.h"

namespace zem {
namespace {

TEST(MixStage, SeparationScalesTheDifferenceBetweenTheSides) {
  struct Case {
    int panning;
    float left, right;
  };
  // A frame of 0.6 left and 0.2 right: middle 0.4, half difference 0.2.
  for (const Case& c : {Case{64, 0.6f, 0.2f}, Case{0, 0.4f, 0.4f}, Case{32, 0.5f, 0.3f}, Case{100, 0.8f, 0.0f}}) {
    std::vector<float> frame = {0.6f, 0.2f};
    applySeparation(frame.data(), 1, c.panning);
    EXPECT_NEAR(frame[0], c.left, 1e-6) << c.panning;
    EXPECT_NEAR(frame[1], c.right, 1e-6) << c.panning;
  }
}

TEST(MixStage, VolumeAndMono) {
  std::vector<float> samples = {0.5f, -0.25f, 1.0f, 0.0f};
  applyVolume(samples.data(), samples.size(), 32);
  EXPECT_EQ(samples, (std::vector<float>{0.25f, -0.125f, 0.5f, 0.0f}));
  mixToMono(samples.data(), 2);
  EXPECT_FLOAT_EQ(samples[0], 0.0625f);
  EXPECT_FLOAT_EQ(samples[1], 0.25f);
}

TEST(MixStage, SamplesAreStoredClampedInEachForm) {
  const std::vector<float> samples = {0.0f, 0.5f, -1.0f, 2.0f};
  EXPECT_EQ(encodeSamples(samples.data(), 4, SampleType::Unsigned8), (std::vector<uint8_t>{128, 192, 0, 255}));
  EXPECT_EQ(encodeSamples(samples.data(), 4, SampleType::Signed16),
            (std::vector<uint8_t>{0, 0, 0x00, 0x40, 0x00, 0x80, 0xff, 0x7f}));
  std::vector<uint8_t> floats = encodeSamples(samples.data(), 4, SampleType::Float32);
  ASSERT_EQ(floats.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(floats.begin() + 12, floats.end()),
            (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3f}));  // 2.0 is kept at 1.0
}

// Every 16-bit value, stored from the 16-bit form, is stored as its float s / 32768 is.
TEST(MixStage, SixteenBitSamplesAreStoredAsTheirFloatsAre) {
  std::vector<int16_t> samples;
  std::vector<float> floats;
  for (int s = -32768; s <= 32767; ++s) {
    samples.push_back(static_cast<int16_t>(s));
    floats.push_back(s / 32768.0f);
  }
  for (SampleType type : {SampleType::Unsigned8, SampleType::Signed16, SampleType::Float32})
    EXPECT_EQ(encodeSamples(samples.data(), samples.size(), type), encodeSamples(floats.data(), floats.size(), type))
        << static_cast<int>(type);
}

// The 16-bit volume and mono mix store the very samples the float steps do, at every
// volume, over the whole range of both sides (the ends and the halves that round away).
TEST(MixStage, SixteenBitMixStoresWhatTheFloatStepsStore) {
  std::vector<int16_t> frames;
  for (int s = -32768; s <= 32767; ++s) {
    frames.push_back(static_cast<int16_t>(s));
    frames.push_back(static_cast<int16_t>((s + 32768) * 7919 % 65536 - 32768));  // every value, in another order
  }
  for (int16_t edge : {-32768, -32767, -1, 0, 1, 32767})
    for (int16_t other : {-32768, -1, 1, 32767}) frames.insert(frames.end(), {edge, other});
  const size_t count = frames.size() / 2;
  for (bool mono : {false, true}) {
    for (int volume = 1; volume <= 64; ++volume) {
      std::vector<float> floats;
      for (int16_t s : frames) floats.push_back(s / 32768.0f);
      applyVolume(floats.data(), floats.size(), volume);
      if (mono) mixToMono(floats.data(), count);
      std::vector<int16_t> samples = frames;
      mixSixteenBit(samples.data(), count, volume, mono);
      const size_t stored = mono ? count : 2 * count;
      ASSERT_EQ(encodeSamples(samples.data(), stored, SampleType::Signed16),
                encodeSamples(floats.data(), stored, SampleType::Signed16))
          << "volume " << volume << (mono ? " mono" : " stereo");
    }
  }
}

}  // namespace
}  // namespace zem
