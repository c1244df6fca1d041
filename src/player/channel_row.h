// One channel's row on the player's screen: its number, its level on each side around a
// divider in the middle of the meter, and the note, instrument, volume and effect it plays
// with the instrument's name; a muted channel says so in place of the name, and with an
// M after its number.
//
//   ccc LLLLLLLLLLLL|RRRRRRRRRRRR nnn iii vv eeee name...
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "player/decoder.h"

namespace zem {

inline constexpr int kMeterWidth = 12;

// "C-5", "F#3"; "===" for a key released, "^^^" a note cut, "~~~" a fade, "···" no note yet.
std::string noteText(int note);

// `names` are the instrument names as the screen shows them.
void drawChannelRow(Console& console, int row, int number, const ChannelState& channel,
                    const std::vector<std::string>& names);

}  // namespace zem
