/*
 * Feeds small INI texts to readEffectNames, and whole files to loadEffectNames through a fake file
 * system, then checks two results: the name list and the effect number. The parser appends to the
 * names already in the list, so the cases start from a fresh EffectList. The effect number is
 * passed in and changes only when no effect can be chosen.
 */
#include "config/effect_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "testing/fake_platform.h"

namespace zem {
namespace {

struct Loaded {
  EffectList effects;
  // 5 differs from kEffectUnavailable (12), so finding 5 afterwards shows that the parser left the
  // number alone.
  int16_t effect = 5;
};

Loaded read(const std::string& ini) {
  Loaded loaded;
  readEffectNames(ini, loaded.effects, loaded.effect);
  return loaded;
}

TEST(EffectNames, NamesComeFromTheDigiSectionOn) {
  // "[Digital]" matches because only the prefix "[Digi" is compared, and "[Other]" does not end
  // the reading.
  Loaded l = read(
      "Effect4 = Early\r\n[Digital]\r\nEffect1 = Big_Hall\r\nEffect2 = Room\r\n"
      "[Other]\r\nEffect10 = Wide\r\nEffect3 = Small Room\r\nEffect5=Hall\r\n");
  EXPECT_EQ(l.effects.names[1], "Big Hall");
  EXPECT_EQ(l.effects.names[2], "Room");
  EXPECT_EQ(l.effects.names[3], "Small");
  EXPECT_EQ(l.effects.names[4], "");
  // Copying starts two characters after "=", so without a blank there the "H" is lost.
  EXPECT_EQ(l.effects.names[5], "all");
  EXPECT_EQ(l.effects.names[10], "Wide");
  EXPECT_EQ(l.effect, 5);
}

TEST(EffectNames, RepeatedNumbersAppendAndOddNumbersAreSkipped) {
  // "X" gives 40, "/" gives -1 and "=" gives 13, all outside 0..12; the bare "Effect" has no 7th
  // character.
  Loaded l = read("[Digi]\nEffect1 = A\nEffect1 = B\nEffectX = Y\nEffect\nEffect/ = Q\n"
                  "Effect= = R\nEffect; = More\n");
  EXPECT_EQ(l.effects.names[1], "AB");
  EXPECT_EQ(l.effects.names[11], "DefaultMore");
  EXPECT_EQ(l.effect, 5);
  for (int n : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
    EXPECT_EQ(l.effects.names[n], EffectList{}.names[n]) << n;
}

// "0", ";" and "<" as the 7th character are the numbers 0, 11 and 12: their names join
// "None", "Default" and "----" like any other.
TEST(EffectNames, TheFixedEntriesTakeNamesToo) {
  Loaded l = read("[Digi]\nEffect0 = _Off\nEffect< = X\nEffect1 = Hall\n");
  EXPECT_EQ(l.effects.names[0], "None Off");
  EXPECT_EQ(l.effects.names[12], "----X");
  EXPECT_EQ(l.effects.names[1], "Hall");
  EXPECT_EQ(l.effect, 5);
  // The last number read decides: an Effect0 line last leaves no effect to choose.
  EXPECT_EQ(read("[Digi]\nEffect1 = Hall\nEffect0 = Z\n").effect, kEffectUnavailable);
}

TEST(EffectNames, NoEffectLineMakesEffectsUnavailable) {
  EXPECT_EQ(read("[Digi]\r\nVolume = 3\r\n").effect, kEffectUnavailable);
  // The section match is case-sensitive, so "[digi]" is not found and neither Effect line is read.
  EXPECT_EQ(read("Effect1 = Hall\r\n[digi]\r\nEffect2 = Room\r\n").effect,
            kEffectUnavailable);
  EXPECT_EQ(read("[Digi]\r\nEffect0 = Off\r\n").effect, kEffectUnavailable);

  testing::FakeFileSystem files;
  EffectList effects;
  int16_t effect = 3;
  loadEffectNames(files, effects, effect);
  EXPECT_EQ(effect, kEffectUnavailable);
}

TEST(EffectNames, DeliveredIniNamesEffects) {
  std::ifstream in(std::string(VORIREVA_SOURCE_DIR) + "/home/ZEM.INI", std::ios::binary);
  testing::FakeFileSystem files;
  files.addFile("ZEM.INI", {std::istreambuf_iterator<char>(in), {}});
  EffectList effects;
  int16_t effect = 11;
  loadEffectNames(files, effects, effect);
  EXPECT_EQ(effects.names[1], "Small Room");
  EXPECT_EQ(effects.names[2], "Big Hall");
  EXPECT_EQ(effect, 11);
}

}  // namespace
}  // namespace zem
