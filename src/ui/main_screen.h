// The main screen: the frame of eight boxes under the banner, and the settings panel
// with its labels, current values, key hints and the free-memory line. The value
// writers below are the ones the panel editors use to show a changed setting in place.
#pragma once

#include <cstdint>
#include <string>

#include "config/effect_list.h"
#include "config/player_settings.h"
#include "console/console.h"

namespace zem {

// Clears to 50 rows, draws the banner and the boxes; leaves white on black.
void drawFrame(Console& console);

// Fills the right-hand column; expects the frame on the screen.
void drawPanel(Console& console, const PlayerSettings& settings, const EffectList& effects,
               uint32_t freeMemory, int32_t memoryAllowance, bool archiveMode);

// Single values, each at its place in the panel and in its colours.
void showSoundCardName(Console& console, int16_t soundCard);           // row 4, white
void showNumber(Console& console, int row, int16_t value);  // from column 71, yellow
void showAutoOrNumber(Console& console, int row, int16_t value, int16_t autoValue);
void showSwitch(Console& console, int row, int16_t value);            // "Off" / "On "
void showCheckMark(Console& console, int16_t player);                 // glyph 251
void showPlayerPath(Console& console, const std::string& path);       // row 18
void showSamplingRate(Console& console, int16_t samplingRate);        // row 21, "KHz"
void showEffectName(Console& console, const EffectList& effects, int16_t effect);
void showDosCommand(Console& console, const std::string& dosCommand);  // row 27

// Cells a value may use before the frame or the next field.
inline constexpr int kPlayerPathCells = 20;
inline constexpr int kDosCommandCells = 23;
inline constexpr int kEffectNameCells = 7;

}  // namespace zem
