// The pop-up list: saved rectangle, box, blue strip, entries, then a bar moved with Up
// and Down until Enter or Esc, and the rectangle restored.
#include "ui/popup_list.h"

#include <algorithm>
#include <string_view>

#include "config/tables.h"
#include "console/key.h"
#include "console/primitives.h"

namespace zem {

namespace {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kWhite = 15;
constexpr int kColumn = 50;
constexpr int kWidth = 30;
constexpr int kEntryColumn = 51;
constexpr size_t kEntryCells = kWidth - 2;  // inside the box's frame: a longer name is cut there

void drawStrip(Console& console, const PopupList& list) {
  console.setBackground(kBlue);
  for (int row = list.stripFirstRow; row <= list.stripLastRow; ++row) {
    console.moveTo(row, kColumn);
    console.write(std::string(kWidth, ' '));
  }
  console.setBackground(kBlack);
}

void drawEntries(Console& console, const PopupList& list) {
  console.setColours(kWhite, kBlack);
  for (size_t i = 0; i < list.entries.size(); ++i) {
    console.moveTo(list.firstEntryRow + static_cast<int>(i), kEntryColumn);
    console.write(std::string_view(list.entries[i]).substr(0, kEntryCells));
  }
}

// Shows the bar on entry `index` (from 1), waits, and takes the bar off again.
Key readEntryKey(Console& console, const PopupList& list, int index) {
  const int row = list.firstEntryRow + index - 1;
  toggleHighlight(console, row, kEntryColumn, list.barCells);
  console.setColours(kWhite, kBlack);
  const Key key = waitKey(console);
  toggleHighlight(console, row, kEntryColumn, list.barCells);
  return key;
}

}  // namespace

PopupList soundCardMenu() {
  PopupList list{3, 17, 3, 13, 16, 19, 4, 25, {}};
  for (const std::string_view name : SoundCardTable) list.entries.emplace_back(name);
  return list;
}

PopupList effectMenu(const EffectList& effects) {
  PopupList list{20, 17, 23, 14, 20, 22, 24, 28, {}};
  list.entries.assign(effects.names.begin(), effects.names.begin() + kEffectDefault + 1);
  return list;
}

std::optional<int> runPopupList(Console& console, const PopupList& list, int startEntry) {
  const int count = static_cast<int>(list.entries.size());
  int index = std::clamp(startEntry, 0, count - 1) + 1;
  const SavedRect covered = saveRect(console, list.savedRow, kColumn, kWidth, list.savedHeight);
  drawBox(console, list.boxRow, kColumn, kWidth, list.boxHeight);
  drawStrip(console, list);
  drawEntries(console, list);
  std::optional<int> chosen;
  for (;;) {
    const Key key = readEntryKey(console, list, index);
    if (key == keys::Up && index > 1) --index;
    if (key == keys::Down && index < count) ++index;
    if (key == keys::Enter) chosen = index - 1;
    if (key == keys::Enter || key == keys::Esc) break;
  }
  restoreRect(console, list.savedRow, kColumn, kWidth, list.savedHeight, covered);
  return chosen;
}

}  // namespace zem
