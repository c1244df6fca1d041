// The editors of the settings panel's lines: each changes one setting (the sampling rate
// may switch Stereo Play off too) and shows the new value where the main screen shows it.
#pragma once

#include "config/effect_list.h"
#include "config/player_settings.h"
#include "console/console.h"

namespace zem {

// Enter or Space on panel item 1 to 29; the box edges 7, 8, 13, 14, 22, 23 edit nothing.
void editItem(Console& console, PlayerSettings& settings, const EffectList& effects,
              int panelItem);

}  // namespace zem
