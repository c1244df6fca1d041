// The 13 effect names of the player: 0 "None", 1..10 from ZEM.INI, 11 "Default",
// 12 "----" (no effects available).
#pragma once

#include <array>
#include <string>

namespace zem {

inline constexpr int kEffectUnavailable = 12;
inline constexpr int kEffectDefault = 11;

struct EffectList {
  std::array<std::string, 13> names = {"None", "", "", "", "", "", "",
                                       "", "", "", "", "Default", "----"};
};

}  // namespace zem
