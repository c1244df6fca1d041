// The file list page and its selection. The page's top entry is selectedIndex -
// selectedRow; the keys keep the page full when there are 40 entries or more.
#include "ui/browser_view.h"

#include <algorithm>
#include <string_view>

#include "console/primitives.h"
#include "ui/tagging.h"

namespace zem {

namespace {

// Colour numbers as setColours and setForeground take them. A cell on a black background has the
// text colour itself as its attribute.
constexpr int kBlack = 0;
constexpr int kLightGreen = 10;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

// Columns count from 1. The name fills 6 to 17, the size stands in 18 to 23 and the title in 24 to
// 47.
constexpr int kNameColumn = 6;
constexpr size_t kNameCells = 12;  // an 8.3 name; also the bar's width
constexpr int kSizeEndColumn = 23;  // the size's trailing blank
// The smallest positive size that needs five digits.
constexpr int16_t kWideSize = 10000;
constexpr int kTitleColumn = 24;
constexpr size_t kTitleCells = 24;

// Page rows count from 1, so page row 1 is screen row 4 and page row 40 is screen row 43.
int screenRow(int pageRow) { return pageRow + kFirstListRow - 1; }

// The view points into the entry, so it must not outlive it.
std::string_view shownName(const CatalogueEntry& entry) {
  return std::string_view(entry.fileName).substr(0, kNameCells);
}

// writeNumber's form without its trailing blank: sign position and digits.
std::string sizeText(int16_t sizeKb) {
  // Negated as an int, because 32768, the magnitude of -32768, does not fit in 16 bits.
  const int magnitude = sizeKb < 0 ? -static_cast<int>(sizeKb) : sizeKb;
  std::string text(1, sizeKb < 0 ? '-' : ' ');
  return text += std::to_string(magnitude);
}

// Right-aligned so the last digit is in column 22. Five digits would reach into
// column 18, which removing the bar blanks, so sizes of 10000 and more stand in columns
// 19 to 23 instead, without the sign position, right before the title.
void drawSize(Console& console, int16_t sizeKb) {
  // Five characters make a size wide, and a minus sign counts as one: 10000 and -1000 are wide,
  // 9999 and -999 are not.
  const bool wide = sizeKb >= kWideSize || sizeKb <= -kWideSize / 10;
  const std::string text = wide ? std::to_string(sizeKb) : sizeText(sizeKb);
  const int length = static_cast<int>(text.size());
  // 1234 becomes " 1234" and starts at 23 - 5 = 18, its last digit in 22. 12345 starts at 24 - 5 =
  // 19 and ends in 23.
  const int start = wide ? kSizeEndColumn + 1 - length : kSizeEndColumn - length;
  console.tabTo(std::max(start, console.cursorColumn()));
  // A zero size shows as blanks. The tab above and the one to the title still run, so they cover
  // what stood in these cells.
  if (sizeKb == 0) return;
  console.setForeground(kYellow);
  if (wide) {
    console.write(text);
  } else {
    console.writeNumber(sizeKb);
  }
}

// Padded to the full 24 cells so that a short title covers a longer one drawn there before.
std::string fittedTitle(std::string_view title) {
  std::string shown(title.substr(0, kTitleCells));
  shown.resize(kTitleCells, ' ');
  return shown;
}

void drawRow(Console& console, const CatalogueEntry& entry, int row) {
  console.setColours(kWhite, kBlack);
  console.moveTo(row, kNameColumn);
  console.write(shownName(entry));
  drawSize(console, entry.sizeKb);
  console.setForeground(kLightGreen);
  console.tabTo(kTitleColumn);
  console.writeLine(fittedTitle(entry.songTitle));
}

// Entries are numbered from 1, so both ends of the index are checked before the entry is looked
// up.
bool selectionOnScreen(const Catalogue& catalogue, const ShellState& state) {
  return state.selectedRow >= 1 && state.selectedRow <= kPageRows &&
         state.selectedIndex >= 1 && state.selectedIndex <= catalogue.count();
}

// On page row 1 the row stays and only the index falls, which moves the whole page by one entry:
// 41 on row 1 becomes 40 on row 1.
ListNext moveUp(ShellState& state) {
  if (state.selectedIndex <= 1) return ListNext::KeyLoop;
  --state.selectedIndex;
  if (state.selectedRow > 1) {
    --state.selectedRow;
    return ListNext::KeyLoop;
  }
  return ListNext::Page;
}

// On page row 40 the row stays and the page moves up by one entry instead.
ListNext moveDown(const Catalogue& catalogue, ShellState& state) {
  if (state.selectedIndex >= catalogue.count()) return ListNext::KeyLoop;
  ++state.selectedIndex;
  if (state.selectedRow < kPageRows) {
    ++state.selectedRow;
    return ListNext::KeyLoop;
  }
  return ListNext::Page;
}

void selectFirst(ShellState& state) {
  state.selectedIndex = 1;
  state.selectedRow = 1;
}

void selectLast(const Catalogue& catalogue, ShellState& state) {
  state.selectedIndex = catalogue.count();
  state.selectedRow = kPageRows;  // drawPage lowers it for a short list
}

// The two page jumps test different things on purpose: PgUp looks at the new selection,
// PgDn at the new selection plus a page.
void pageUp(ShellState& state) {
  // Below 40 the jump goes to entry 1. From 40 on, the index is never less than the row, so the
  // page's top cannot fall below the first entry. 75 - 40 = 35 gives entry 1, 80 - 40 = 40 stands.
  const int index = state.selectedIndex - kPageRows;
  if (index < kPageRows) return selectFirst(state);
  state.selectedIndex = static_cast<int16_t>(index);
}

void pageDown(const Catalogue& catalogue, ShellState& state) {
  // Computed as an int, since an index near 32767 plus 40 would not fit in 16 bits. The row is
  // kept when another full page fits after the new selection: with 100 entries, 1 goes to 41, but
  // 41 goes to the last entry because 81 + 40 > 100.
  const int index = state.selectedIndex + kPageRows;
  if (index + kPageRows > catalogue.count()) return selectLast(catalogue, state);
  state.selectedIndex = static_cast<int16_t>(index);
}

}  // namespace

void drawPage(Console& console, const Catalogue& catalogue, const TagList& tags,
              ShellState& state) {
  const int count = catalogue.count();
  // Must come before the top is worked out. End on 10 entries leaves index 10 and row 40; the row
  // becomes 10 and the top 0, not -30.
  if (count < kPageRows && state.selectedRow == kPageRows) state.selectedRow = count;
  const int top = state.selectedIndex - state.selectedRow;
  for (int pageRow = 1; pageRow <= kPageRows; ++pageRow) {
    const int number = top + pageRow;
    // Rows past the last entry are not cleared here; whatever they held stays.
    if (number > count) break;
    if (number >= 1) drawRow(console, catalogue.entry(number), screenRow(pageRow));
  }
  showTagNumbers(console, catalogue, tags, state);
}

// Only the state changes here. The row may be 40 until drawPage fits it to a short list, so Page
// has to be followed by a redraw.
ListNext clampSelection(const Catalogue& catalogue, ShellState& state) {
  if (state.selectedIndex <= catalogue.count()) return ListNext::KeyLoop;
  selectLast(catalogue, state);
  return ListNext::Page;
}

void showBar(Console& console, const ShellState& state) {
  if (state.selectedRow < 1 || state.selectedRow > kPageRows) return;
  toggleHighlight(console, screenRow(state.selectedRow), kNameColumn, kNameCells);
}

void removeBar(Console& console, const Catalogue& catalogue, const ShellState& state) {
  if (!selectionOnScreen(catalogue, state)) return;
  // One cell more than the bar is rewritten, so column 18 turns blank as well. The name is drawn
  // anew rather than toggled back.
  std::string cleared(shownName(catalogue.entry(state.selectedIndex)));
  cleared.resize(kNameCells + 1, ' ');
  console.setColours(kWhite, kBlack);
  console.moveTo(screenRow(state.selectedRow), kNameColumn);
  console.writeLine(cleared);
}

Key readListKey(Console& console, const Catalogue& catalogue, ShellState& state) {
  showBar(console, state);
  const Key key = waitKey(console);
  // Must run while the state still names the row the bar was shown on, so before the key is acted
  // on.
  removeBar(console, catalogue, state);
  state.lastKey = keyText(key);
  return key;
}

bool isNavigationKey(Key key) {
  return key == keys::Up || key == keys::Down || key == keys::PgUp || key == keys::PgDn ||
         key == keys::Home || key == keys::End;
}

// The Home, End and page keys ask for a redraw even when the selection stays put; Up and Down ask
// only when the page itself moves. Other keys change nothing.
ListNext navigate(Console& console, Key key, const Catalogue& catalogue, ShellState& state) {
  if (key == keys::Up) return moveUp(state);
  if (key == keys::Down) return moveDown(catalogue, state);
  if (key == keys::PgUp || key == keys::PgDn) {
    if (key == keys::PgUp) {
      pageUp(state);
    } else {
      pageDown(catalogue, state);
    }
    console.setBackground(kBlack);
    return ListNext::Page;
  }
  if (key == keys::Home) {
    selectFirst(state);
    return ListNext::Page;
  }
  if (key == keys::End) {
    selectLast(catalogue, state);
    return ListNext::Page;
  }
  return ListNext::KeyLoop;
}

std::string keyText(Key key) {
  switch (key.kind) {
    case Key::Kind::Plain:
      return std::string(1, static_cast<char>(key.code));
    case Key::Kind::Extended:
      // Built from a list of characters, so the leading NUL counts and the length is 2.
      return std::string{'\0', static_cast<char>(key.code)};
    case Key::Kind::None:
      break;
  }
  return {};
}

}  // namespace zem
