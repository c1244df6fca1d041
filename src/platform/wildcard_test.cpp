#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosWildcardMatch, FollowsTheEightDotThreeFields) {
  const WildcardCase cases[] = {
      {"*.*", "SONG.MOD", true},
      {"*.*", "README", true},  // no extension still matches *.*
      {"*.*", "LONGERNAME.MOD", false},  // a name that does not fit matches nothing
      {"*.*", "SONG.MODX", false},
      {"*.MOD", "SONG.MOD", true},
      {"*.MOD", "SONG.S3M", false},
      {"*.mod", "SONG.MOD", true},  // case does not count
      {"VORIREVA.$$?", "VORIREVA.$$2", true},
      {"VORIREVA.$$?", "VORIREVA.$$1", true},
      {"VORIREVA.$$?", "VORIREVA.$$", true},  // "?" also matches no character
      {"VORIREVA.$$?", "VORIREVA.$$23", false},
      {"VORIREVA.$$?", "VORIREVA.CFG", false},
      {"S?NG.MOD", "SONG.MOD", true},
      {"S?NG.MOD", "SNG.MOD", false},  // "?" inside the name needs a character
      {"SONG?.MOD", "SONG.MOD", true},
      {"A*Z.MOD", "ABC.MOD", true},  // what follows "*" in a part is ignored
      {"*", "README", true},
      {"*", "SONG.MOD", false},  // no dot in the pattern: extension must be empty
      {"*.", "README", true},
      {"SONG.MOD", "SONG.MOD", true},
      {"SONG.MOD", "SONG.MO", false},
      {"SONG", "SONG.MOD", false},
      {"????????.???", "MYFAVO~1.MOD", true},
      {"???.*", "SONG.MOD", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace zem
