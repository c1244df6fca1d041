// The three sliders of the settings panel, drawn in the message area: sampling rate,
// stereo panning and default volume. Left and Right move the value, Enter confirms it,
// and no other key does anything (Esc included).
#pragma once

#include "config/player_settings.h"
#include "console/console.h"

namespace zem {

// 4 to 44 KHz. Confirming a rate above 22 KHz with one of the first four sound cards
// switches Stereo Play off.
void editSamplingRate(Console& console, PlayerSettings& settings);

// 0 to 64 in steps of 4, or surround (stored as 100, shown as "Sur" while sliding).
void editStereoPanning(Console& console, PlayerSettings& settings);

// 1 to 64.
void editDefaultVolume(Console& console, PlayerSettings& settings);

// The slider position a stored panning value opens at: surround stays surround (-4),
// any other value goes to the nearest lower step of 4 within 0..64.
int panningStartValue(int stored);

}  // namespace zem
