// The Space, T and U keys of the file list and the tag-number margin they redraw.
#include "ui/tagging.h"

#include <string>

#include "ui/browser_view.h"

namespace zem {

namespace {

constexpr int kBlack = 0;
constexpr int kLightRed = 12;
constexpr int kMarginColumn = 3;
constexpr int kMarginCells = 3;

// The margin is three cells wide; a wider tag number would write over the name.
std::string tagNumberText(int position) {
  if (position > 999) return "###";
  return std::to_string(position);
}

void clearMargin(Console& console, int row) {
  console.moveTo(row, kMarginColumn);
  console.write(std::string(kMarginCells, ' '));
  console.writeLine();
}

}  // namespace

// Redraws the margin of the page on screen. Tag positions count from 1, and 0 means the entry is
// not tagged.
void showTagNumbers(Console& console, const Catalogue& catalogue, const TagList& tags,
                    const ShellState& state) {
  console.setColours(kLightRed, kBlack);
  // The number of entries above the page: with entry 25 selected on page row 5 it is 20, so page
  // row 1 shows entry 21.
  const int top = state.selectedIndex - state.selectedRow;
  for (int pageRow = 1; pageRow <= kPageRows; ++pageRow) {
    const int number = top + pageRow;
    if (number > catalogue.count()) break;
    // Possible when nothing is selected: index 0 on row 1 gives entry 0 for the first row.
    if (number < 1) continue;
    const int row = pageRow + kFirstListRow - 1;
    // Cleared before the tag is looked up, so an old number goes away even when the entry no
    // longer has one.
    clearMargin(console, row);
    const int position = tags.tagPosition(static_cast<int16_t>(number));
    if (position == 0) continue;
    console.moveTo(row, kMarginColumn);
    console.writeLine(tagNumberText(position));
  }
}

// Tags or untags the selected entry and steps to the next one. An empty catalogue, a selection out
// of range and an entry of size 0 change nothing, not even the selection.
void toggleSelectedTag(Console& console, const Catalogue& catalogue, TagList& tags,
                       ShellState& state) {
  const int16_t selected = state.selectedIndex;
  if (selected < 1 || selected > catalogue.count()) return;
  if (catalogue.entry(selected).sizeKb == 0) return;
  console.setForeground(kLightRed);
  const int position = tags.tagPosition(selected);
  if (position == 0) {
    tags.toggleTag(selected);
  } else {
    tags.removeElement(position);
    console.moveTo(state.selectedRow + kFirstListRow - 1, kMarginColumn);
    console.write(std::string(kMarginCells, ' '));
  }
  // Both counters move together, so their difference, and with it the page, stays the same. On the
  // last page row or the last entry the selection stays put.
  if (state.selectedRow < kPageRows && selected < catalogue.count()) {
    ++state.selectedIndex;
    ++state.selectedRow;
  }
  showTagNumbers(console, catalogue, tags, state);
}

// Clearing first numbers the tags in catalogue order whatever was tagged before. Entries of size 0
// use up no number: sizes 5, 0, 7 give tag 1 to entry 1 and tag 2 to entry 3.
void tagAllEntries(Console& console, const Catalogue& catalogue, TagList& tags,
                   const ShellState& state) {
  tags.untagAll();
  // int, not int16_t: a full catalogue of 32767 entries must not overflow the counter
  for (int number = 1; number <= catalogue.count(); ++number)
    if (catalogue.entry(number).sizeKb != 0) tags.append(static_cast<int16_t>(number));
  showTagNumbers(console, catalogue, tags, state);
}

void untagAllEntries(Console& console, const Catalogue& catalogue, TagList& tags,
                     const ShellState& state) {
  tags.untagAll();
  showTagNumbers(console, catalogue, tags, state);
}

}  // namespace zem
