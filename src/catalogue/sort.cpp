// The catalogue's comparison and its gap-halving Shell sort over 1-based entries.
//
// Each pass of the Shell sort with gap g is an insertion sort of every chain of entries
// g apart (positions r, r + g, r + 2g, ...), and an insertion that moves an entry only
// past strictly greater keys is stable. So each pass is carried out as a stable sort of
// each chain: the same order, equal keys included, without the quadratic worst case
// that the halving gaps give an insertion sort on some inputs.
#include "catalogue/sort.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace zem {
namespace {

unsigned char sortByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

const std::string& keyOf(const CatalogueEntry& entry, SortKey key) {
  return key == SortKey::SongTitle ? entry.songTitle : entry.fileName;
}

// The key as the comparison sees it: a..z upper-cased, every other byte as it is.
std::string sortKeyText(const std::string& key) {
  std::string text = key;
  for (char& c : text) c = static_cast<char>(sortByte(c));
  return text;
}

}  // namespace

SortKey sortKeyFor(const PlayerSettings& settings) {
  return settings.sortOrder == 1 ? SortKey::SongTitle : SortKey::FileName;
}

int compareSortKeys(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    int difference = sortByte(a[i]) - sortByte(b[i]);
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// One pass: every chain of positions `gap` apart, 0-based, sorted stably in place.
// `order` holds, for each position, the index of the entry standing there.
void sortChains(std::vector<int>& order, int gap, const std::vector<std::string>& keys,
                std::vector<int>& chain) {
  // The keys are upper-cased already; std::string compares bytes unsigned, a prefix first.
  auto less = [&](int a, int b) { return keys[a] < keys[b]; };
  const int n = static_cast<int>(order.size());
  for (int first = 0; first < gap; ++first) {
    chain.clear();
    for (int at = first; at < n; at += gap) chain.push_back(order[at]);
    std::stable_sort(chain.begin(), chain.end(), less);
    for (int at = first, k = 0; at < n; at += gap, ++k) order[at] = chain[k];
  }
}

void sortCatalogue(Catalogue& catalogue, SortKey key) {
  const int n = catalogue.count();
  if (n < 2) return;
  std::vector<std::string> keys;
  keys.reserve(n);
  for (const CatalogueEntry& entry : catalogue.entries) keys.push_back(sortKeyText(keyOf(entry, key)));
  std::vector<int> order(n), chain;
  std::iota(order.begin(), order.end(), 0);
  for (int gap = n / 2; gap > 0; gap /= 2) sortChains(order, gap, keys, chain);
  std::vector<CatalogueEntry> sorted;
  sorted.reserve(n);
  for (int index : order) sorted.push_back(std::move(catalogue.entries[index]));
  catalogue.entries = std::move(sorted);
}

void toggleSortOrder(Catalogue& catalogue, PlayerSettings& settings, Console& console) {
  settings.sortOrder = static_cast<int16_t>(std::abs(settings.sortOrder - 1));
  sortCatalogue(catalogue, sortKeyFor(settings));
  const std::string blanks(45, ' ');
  for (int row = 4; row <= 43; ++row) {
    console.moveTo(row, 3);
    console.write(blanks);
    console.writeLine();
  }
}

}  // namespace zem
