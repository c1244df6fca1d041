/*
 * Asks for a text, searches the catalogue from the entry after the bar, and moves the bar to the
 * match. The caller keeps the last text, which makes an empty reply a "find next". The result
 * tells the caller whether the bar stayed on the page shown or a new page has to be drawn.
 */
#include "ui/list_find.h"

#include <algorithm>
#include <cctype>

#include "console/primitives.h"

namespace zem {

namespace {

bool holds(std::string_view haystack, std::string_view needle) {
  auto same = [](char a, char b) {
    // toupper is defined for unsigned char values; a plain char above 127 may be negative.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), same) !=
         haystack.end();
}

}  // namespace

std::optional<int16_t> findEntry(const Catalogue& catalogue, int16_t from, std::string_view text) {
  const int count = catalogue.count();
  if (text.empty() || count == 0) return std::nullopt;
  for (int step = 1; step <= count; ++step) {
    // Entries count from 1, hence the shift down and up again. With 5 entries and `from` 4 the
    // order is 5, 1, 2, 3, 4.
    const int k = (from - 1 + step) % count + 1;
    const CatalogueEntry& entry = catalogue.entry(k);
    if (entry.fileName.view().empty()) continue;  // the placeholder
    if (holds(entry.fileName.view(), text) || holds(entry.songTitle.view(), text))
      return static_cast<int16_t>(k);
  }
  return std::nullopt;
}

ListNext findInList(Console& console, const Catalogue& catalogue, ShellState& state,
                    std::string& lastText) {
  clearMessageArea(console);
  console.setColours(15, 0);
  console.write("Find: ");
  std::string reply = console.readField(kMessageAreaLastColumn);
  if (!reply.empty()) lastText = reply;
  clearMessageArea(console);
  if (lastText.empty()) return ListNext::KeyLoop;
  const std::optional<int16_t> found = findEntry(catalogue, state.selectedIndex, lastText);
  if (!found) {
    std::string miss = "Not found: " + lastText;
    miss.resize(std::min<size_t>(miss.size(), kMessageAreaLastColumn - kMessageAreaFirstColumn + 1));
    console.write(miss);
    return ListNext::KeyLoop;
  }
  // On the page shown the bar only moves; elsewhere the found entry heads its page.
  const int pageTop = state.selectedIndex - state.selectedRow + 1;
  // Set only after the page top is worked out from the old index. Entry 45 in row 5 gives top 41,
  // so a match at 43 goes to row 3.
  state.selectedIndex = *found;
  if (*found >= pageTop && *found < pageTop + kPageRows) {
    state.selectedRow = static_cast<int16_t>(*found - pageTop + 1);
    return ListNext::KeyLoop;
  }
  state.selectedRow = 1;
  return ListNext::Page;
}

}  // namespace zem
