// The catalogue's comparison and its gap-halving Shell sort over 1-based entries.
//
// Each pass of the Shell sort with gap g is an insertion sort of every chain of entries
// g apart (positions r, r + g, r + 2g, ...), and an insertion that moves an entry only
// past strictly greater keys is stable. So each pass is carried out as a stable sort of
// each chain: the same order, equal keys included, without the quadratic worst case
// that the halving gaps give an insertion sort on some inputs.
#include "catalogue/sort.h"

#include <algorithm>
#include <cstdint>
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

std::string_view keyOf(const CatalogueEntry& entry, SortKey key) {
  return key == SortKey::SongTitle ? entry.songTitle.view() : std::string_view(entry.fileName);
}

// Every entry's key as the comparison sees it (a..z upper-cased), packed big-endian into
// 64-bit words of fixed-width slots padded with NUL: comparing the words in turn compares
// the bytes unsigned, and where the slots are equal the shorter key is a prefix of the
// other and comes first. A DOS name takes two words and a title three, so a comparison is
// a few word compares rather than a byte loop.
class SortKeys {
 public:
  SortKeys(const Catalogue& catalogue, SortKey key) {
    size_t width = 0;
    for (const CatalogueEntry& entry : catalogue.entries)
      width = std::max(width, keyOf(entry, key).size());
    words_ = std::max<size_t>(1, (width + 7) / 8);
    packed_.reserve(catalogue.entries.size() * words_);
    lengths_.reserve(catalogue.entries.size());
    for (const CatalogueEntry& entry : catalogue.entries) {
      std::string_view text = keyOf(entry, key);
      lengths_.push_back(static_cast<uint16_t>(text.size()));
      for (size_t word = 0; word < words_; ++word) {
        uint64_t packed = 0;
        for (size_t at = word * 8; at < word * 8 + 8; ++at)
          packed = packed << 8 | (at < text.size() ? sortByte(text[at]) : 0u);
        packed_.push_back(packed);
      }
    }
  }
  bool less(int a, int b) const {
    const uint64_t* x = wordsOf(a);
    const uint64_t* y = wordsOf(b);
    for (size_t word = 0; word < words_; ++word) {
      if (x[word] != y[word]) return x[word] < y[word];
    }
    return lengths_[static_cast<size_t>(a)] < lengths_[static_cast<size_t>(b)];
  }
  bool equal(int a, int b) const {
    return lengths_[static_cast<size_t>(a)] == lengths_[static_cast<size_t>(b)] &&
           std::equal(wordsOf(a), wordsOf(a) + words_, wordsOf(b));
  }

 private:
  const uint64_t* wordsOf(int index) const {
    return packed_.data() + static_cast<size_t>(index) * words_;
  }

  size_t words_ = 1;
  std::vector<uint64_t> packed_;
  std::vector<uint16_t> lengths_;  // a typed new name holds at most 255 bytes
};

// Puts the entry at order[k] into position k by following each cycle of the permutation,
// so that no second list of entries is made.
void permute(std::vector<CatalogueEntry>& entries, std::vector<int>& order) {
  for (size_t start = 0; start < order.size(); ++start) {
    size_t at = start;
    while (static_cast<size_t>(order[at]) != start) {
      size_t from = static_cast<size_t>(order[at]);
      std::swap(entries[at], entries[from]);
      order[at] = static_cast<int>(at);
      at = from;
    }
    order[at] = static_cast<int>(at);
  }
}

// One pass: every chain of positions `gap` apart, 0-based, sorted stably in place.
// `order` holds, for each position, the index of the entry standing there.
void sortChains(std::vector<int>& order, int gap, const SortKeys& keys, std::vector<int>& chain) {
  auto less = [&](int a, int b) { return keys.less(a, b); };
  if (gap == 1) {  // the one chain is the whole order
    std::stable_sort(order.begin(), order.end(), less);
    return;
  }
  const int n = static_cast<int>(order.size());
  for (int first = 0; first < gap; ++first) {
    chain.clear();
    for (int at = first; at < n; at += gap) chain.push_back(order[at]);
    std::stable_sort(chain.begin(), chain.end(), less);
    for (int at = first, k = 0; at < n; at += gap, ++k) order[at] = chain[k];
  }
}

// Each tag's entry number, from where it stood to where `order` puts it.
void followTags(const std::vector<int>& order, TagList& tags) {
  std::vector<int16_t> placeOf(order.size());
  for (size_t k = 0; k < order.size(); ++k)
    placeOf[static_cast<size_t>(order[k])] = static_cast<int16_t>(k + 1);
  for (int position = 1; position <= tags.size(); ++position)
    tags.setElement(position, placeOf[static_cast<size_t>(tags.element(position) - 1)]);
}

// The order that sorts the entries: position k is to hold the entry now at order[k].
//
// The last pass (gap 1) sorts the whole list, so the Shell sort always ends in key order.
// When no two keys are equal there is only one such order, whatever the earlier passes
// did, and one sort of the whole list gives it. The earlier passes only decide how equal
// keys end up among themselves, so they are run only when some key occurs twice.
std::vector<int> sortedOrder(const Catalogue& catalogue, SortKey key) {
  const int n = catalogue.count();
  std::vector<int> order(n);
  SortKeys keys(catalogue, key);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return keys.less(a, b); });
  auto equalKeys = [&](int a, int b) { return keys.equal(a, b); };
  if (std::adjacent_find(order.begin(), order.end(), equalKeys) == order.end()) return order;

  std::vector<int> chain;
  chain.reserve(static_cast<size_t>(n + 1) / 2);  // the longest chain apart from the last pass
  std::iota(order.begin(), order.end(), 0);
  for (int gap = n / 2; gap > 0; gap /= 2) sortChains(order, gap, keys, chain);
  return order;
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
  if (catalogue.count() < 2) return;
  std::vector<int> order = sortedOrder(catalogue, key);  // its keys are gone before the move
  permute(catalogue.entries, order);
}

void sortCatalogue(Catalogue& catalogue, SortKey key, TagList& tags) {
  if (catalogue.count() < 2) return;
  std::vector<int> order = sortedOrder(catalogue, key);
  if (!tags.empty()) followTags(order, tags);
  permute(catalogue.entries, order);
}

void toggleSortOrder(Catalogue& catalogue, PlayerSettings& settings, TagList& tags,
                     Console& console) {
  settings.sortOrder = static_cast<int16_t>(std::abs(settings.sortOrder - 1));
  sortCatalogue(catalogue, sortKeyFor(settings), tags);
  const std::string blanks(45, ' ');
  for (int row = 4; row <= 43; ++row) {
    console.moveTo(row, 3);
    console.write(blanks);
    console.writeLine();
  }
}

}  // namespace zem
