// The player's command line: the chosen player's program, what to play, and one option
// for each setting that differs from the player's own default.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/catalogue.h"
#include "config/player_settings.h"

namespace zem {

// The options in their fixed order, each with its leading blank (" -c1 -p220 ... -a64").
std::string playerOptions(const PlayerSettings& settings);

// The command for the selected entry, or, with `playList`, for the tagged songs of the
// list file (which the caller has written).
std::string buildPlayerCommand(const PlayerSettings& settings, const Catalogue& catalogue,
                               int16_t selectedIndex, bool playList);

}  // namespace zem
