#include "player/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace zem {
namespace {

constexpr int kRate = 8000;

double energy(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame) {
  double sum = 0;
  for (size_t i = 2 * fromFrame; i < 2 * toFrame; ++i) sum += stereo[i] * stereo[i];
  return sum;
}

std::vector<float> impulseResponse(AudioEffect& effect, size_t frames) {
  std::vector<float> stereo(2 * frames, 0.0f);
  stereo[0] = stereo[1] = 1.0f;
  // In uneven pieces, as the play loop may hand them over.
  for (size_t at = 0, piece = 1; at < frames; at += piece, piece = piece * 2 + 1)
    effect.process(&stereo[2 * at], std::min(piece, frames - at));
  return stereo;
}

TEST(Effects, DefinitionsComeAfterTheDigiLineToTheEnd) {
  const std::string ini =
      "Effect9 = Before\r\n"
      "[Digital effects]\r\n"
      "Effect1 = Big_Hall\r\n"
      "Settings1 = Reverb Room=0.8 mix=0.3 damping=soft\r\n"
      "[Other]\r\n"
      "Effect10 = Wide\r\n"
      "Settings10 = echo delay=120\r\n"
      "Effect3=Hall\r\n";
  std::map<int, EffectDefinition> effects = parseEffectDefinitions(ini);
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[1].name, "Big Hall");
  EXPECT_EQ(effects[1].kind, "Reverb");
  EXPECT_EQ(effects[1].parameters, (std::map<std::string, double>{{"mix", 0.3}, {"room", 0.8}}));
  EXPECT_EQ(effects[10].name, "Wide");
  EXPECT_EQ(effects[10].parameters.at("delay"), 120);
  EXPECT_EQ(effects[3].name, "all");  // the character after "=" is never taken, as the shell reads it
}

TEST(Effects, EchoRepeatsAfterItsDelayEachTimeQuieter) {
  auto echo = makeEcho(kRate, 10, 0.5, 0.8);  // 80 frames
  std::vector<float> out = impulseResponse(*echo, 300);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[2 * 80], 0.8f);
  EXPECT_FLOAT_EQ(out[2 * 80 + 1], 0.8f);
  EXPECT_FLOAT_EQ(out[2 * 160], 0.4f);
  EXPECT_FLOAT_EQ(out[2 * 240], 0.2f);
  EXPECT_NEAR(energy(out, 1, 80) + energy(out, 81, 160), 0.0, 1e-12);
}

TEST(Effects, ReverbLeavesADecayingTailOnBothSides) {
  auto reverb = makeReverb(kRate, 0.5, 0.5, 0.5);
  std::vector<float> out = impulseResponse(*reverb, 2 * kRate);
  const size_t tenth = kRate / 10;
  double early = energy(out, tenth, 5 * tenth);
  double late = energy(out, 15 * tenth, 19 * tenth);
  EXPECT_GT(early, 1e-6);
  EXPECT_GT(late, 0.0);
  EXPECT_LT(late, early / 4);
  EXPECT_NE(out[2 * tenth + 0], out[2 * tenth + 1]);  // the sides differ: a wide tail
}

TEST(Effects, AKindThatIsNotKnownIsReported) {
  EffectDefinition definition{"Flanger", "Flange", {}};
  EffectResult result = makeEffect(definition, kRate);
  EXPECT_FALSE(result.effect);
  EXPECT_EQ(result.error, "Effect \"Flanger\" has no known kind (Echo or Reverb) in ZEM.INI");
}

// A number the engine cannot take makes the effect unavailable: NaN once made a delay
// line of a length no vector holds, and a NaN feedback filled the song with garbage.
TEST(Effects, ANumberOutsideItsRangeMakesTheEffectUnavailable) {
  const struct {
    const char* settings;
    const char* error;  // empty: the effect is made
  } cases[] = {
      {"Echo delay=nan", "delay must be a number from 1 to 2000"},
      {"Echo feedback=nan", "feedback must be a number from 0 to 0.95"},
      {"Echo mix=-nan", "mix must be a number from 0 to 1"},
      {"Echo delay=inf", "delay must be a number from 1 to 2000"},
      {"Echo delay=-infinity", "delay must be a number from 1 to 2000"},
      {"Echo delay=1e999", "delay must be a number from 1 to 2000"},  // beyond a double
      {"Echo delay=2001", "delay must be a number from 1 to 2000"},
      {"Echo delay=0.5", "delay must be a number from 1 to 2000"},
      {"Echo feedback=1", "feedback must be a number from 0 to 0.95"},
      {"Reverb room=nan", "room must be a number from 0 to 1"},
      {"Reverb damping=-0.01", "damping must be a number from 0 to 1"},
      {"Reverb Mix=INF", "mix must be a number from 0 to 1"},
      {"Echo delay=2000 feedback=0.95 mix=1", ""},
      {"Echo delay=1 feedback=0 mix=0", ""},
      {"Reverb room=0 damping=1 mix=0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    std::map<int, EffectDefinition> effects =
        parseEffectDefinitions(std::string("[Digi]\nEffect1 = Odd\nSettings1 = ") + c.settings + "\n");
    EffectResult made = makeEffect(effects[1], kRate);
    const std::string error = *c.error ? std::string("Effect \"Odd\" in ZEM.INI: ") + c.error : "";
    EXPECT_EQ(made.error, error);
    EXPECT_EQ(!made.effect, !error.empty());
  }
}

// The number after "Effect" or "Settings" may be as long as the line: it must not wrap
// round to one of 1..10.
TEST(Effects, AHugeEffectNumberNamesNoEffect) {
  const std::string ini = "[Digi]\nEffect4294967299 = Wrapped\nSettings4294967299 = Echo\nEffect3 = Echo\n";
  std::map<int, EffectDefinition> effects = parseEffectDefinitions(ini);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[3].name, "Echo");
  EXPECT_EQ(effects[3].kind, "");
}

// Every effect the delivered ZEM.INI names for the shell must be one the player can make.
TEST(Effects, TheDeliveredIniDefinesEveryEffectItNames) {
  std::ifstream file(std::string(VORIREVA_SOURCE_DIR) + "/home/ZEM.INI", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::map<int, EffectDefinition> effects = parseEffectDefinitions(text.str());
  ASSERT_GE(effects.size(), 2u);
  std::set<std::string> kinds;
  for (const auto& [number, definition] : effects) {
    EXPECT_FALSE(definition.name.empty()) << number;
    EffectResult made = makeEffect(definition, 44100);
    EXPECT_TRUE(made.effect) << number << ": " << made.error;
    kinds.insert(definition.kind);
  }
  EXPECT_TRUE(kinds.count("Echo") && kinds.count("Reverb"));
}

}  // namespace
}  // namespace zem
