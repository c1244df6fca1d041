// The player's effect names, read from the "[Digi..." section of its ZEM.INI.
#pragma once

#include <cstdint>
#include <string>

#include "config/effect_list.h"
#include "platform/file_system.h"

namespace zem {

inline constexpr const char* kPlayerIniName = "ZEM.INI";

// Appends the names of ZEM.INI's Effect lines to `effects`; sets `effect` to
// kEffectUnavailable when the file is missing or names no effect.
void loadEffectNames(FileSystem& files, EffectList& effects, int16_t& effect);

// The same from the file's text, for a file that exists.
void readEffectNames(const std::string& iniText, EffectList& effects, int16_t& effect);

}  // namespace zem
