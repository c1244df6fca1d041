// The catalogue's comparison and its gap-halving Shell sort over 1-based entries.
#include "catalogue/sort.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace zem {
namespace {

unsigned char sortByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

const std::string& keyOf(const CatalogueEntry& entry, SortKey key) {
  return key == SortKey::SongTitle ? entry.songTitle : entry.fileName;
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

void sortCatalogue(Catalogue& catalogue, SortKey key) {
  const int n = catalogue.count();
  auto greater = [&](int j, int k) {
    return compareSortKeys(keyOf(catalogue.entry(j), key), keyOf(catalogue.entry(k), key)) > 0;
  };
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i <= n - 1; ++i) {
      // Strictly greater only: equal keys are never exchanged with each other.
      for (int j = i - gap + 1; j >= 1 && greater(j, j + gap); j -= gap) {
        std::swap(catalogue.entry(j), catalogue.entry(j + gap));
      }
    }
  }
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
