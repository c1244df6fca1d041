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

}  // namespace
}  // namespace zem
