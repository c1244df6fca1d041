// The pop-up selection list of the settings panel: a box of entries over part of the
// right-hand column, with a blue strip below or above it, a bar on the current entry,
// and everything it covered put back cell for cell when it closes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/effect_list.h"
#include "console/console.h"

namespace zem {

struct PopupList {
  int savedRow, savedHeight;  // the covered rectangle, columns 50 to 79
  int boxRow, boxHeight;      // drawBox(boxRow, 50, 30, boxHeight)
  int stripFirstRow, stripLastRow;
  int firstEntryRow;
  int barCells;
  std::vector<std::string> entries;
};

PopupList soundCardMenu();                    // SoundCardTable 0..10, over rows 3 to 19
PopupList effectMenu(const EffectList& effects);  // effects 0..11, over rows 20 to 36

// Starts on `startEntry` (0-based; a value off the list starts on its nearest end).
// The chosen entry for Enter, nothing for Esc.
std::optional<int> runPopupList(Console& console, const PopupList& list, int startEntry);

}  // namespace zem
