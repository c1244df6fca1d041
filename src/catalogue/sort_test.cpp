#include "catalogue/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "testing/test_screen.h"

namespace zem {
namespace {

int sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareSortKeys, UpperCasesOnlyLettersAndComparesUnsignedBytes) {
  struct Case {
    std::string a, b;
    int expected;
  };
  const std::vector<Case> cases = {
      {"A.MOD", "AB.MOD", -1},       // the dot is below every letter
      {"beta", "ALPHA", 1},          // case does not count
      {"abc", "ABC", 0},             // equal after upper-casing
      {"a", "_", -1},                // 'a' counts as 'A' (65), below '_' (95)
      {"{", "z", 1},                 // '{' is not a letter and stays 123
      {"~", "_", 1},                 // nor is '~' (126), which stays above '_'
      {"\x82TUNE", "ZZZ", 1},        // a byte above 127 is above every letter
      {"\x82TUNE", "\x81TUNE", 1},   // and bytes above 127 keep their order
      {"ABC    ", "ABC D  ", -1},    // a blank is below D
      {"AB", "ABC", -1},             // a prefix sorts first
      {"", "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(compareSortKeys(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(compareSortKeys(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
  }
}

Catalogue catalogueOfNames(const std::vector<std::string>& names) {
  Catalogue catalogue;
  int16_t id = 1;
  for (const auto& name : names) catalogue.entries.push_back({name, "T" + name, id++});
  return catalogue;
}

// sizeKb carries each entry's first position, so equal keys can be told apart.
std::vector<int16_t> order(const Catalogue& catalogue) {
  std::vector<int16_t> ids;
  for (const auto& entry : catalogue.entries) ids.push_back(entry.sizeKb);
  return ids;
}

TEST(SortCatalogue, EqualKeysComeOutInTheExchangeSequencesOrder) {
  // B, A (first), A (second), C: the gap-2 pass moves the second A ahead of the first.
  Catalogue catalogue = catalogueOfNames({"B", "A", "A", "C"});
  sortCatalogue(catalogue, SortKey::FileName);
  EXPECT_EQ(order(catalogue), (std::vector<int16_t>{3, 2, 1, 4}));
}

TEST(SortCatalogue, MovesWholeEntriesByTheChosenKey) {
  Catalogue catalogue;
  catalogue.entries = {{"A.MOD", "zebra", 3}, {"B.MOD", "ALPHA", 5}, {"C.MOD", "mid", 7}};
  sortCatalogue(catalogue, SortKey::SongTitle);
  EXPECT_EQ(catalogue.entry(1).fileName, "B.MOD");
  EXPECT_EQ(catalogue.entry(1).sizeKb, 5);
  EXPECT_EQ(catalogue.entry(2).songTitle, "mid");
  EXPECT_EQ(catalogue.entry(3).fileName, "A.MOD");
  sortCatalogue(catalogue, SortKey::FileName);
  EXPECT_EQ(catalogue.entry(1).songTitle, "zebra");
}

// The same exchange sequence written from scratch over 0-based positions.
void referenceShellSort(std::vector<std::pair<std::string, int16_t>>& items) {
  auto upper = [](std::string s) {
    for (auto& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return s;
  };
  const size_t n = items.size();
  for (size_t gap = n / 2; gap >= 1; gap /= 2) {
    for (size_t i = gap; i < n; ++i) {
      size_t j = i - gap;
      while (true) {
        // std::string compares char as unsigned through char_traits.
        if (!(upper(items[j].first) > upper(items[j + gap].first))) break;
        std::swap(items[j], items[j + gap]);
        if (j < gap) break;
        j -= gap;
      }
    }
  }
}

// sortCatalogue on entries with these names gives the reference's order. Each title is the
// name behind one fixed letter, so the titles sort as the names do.
void expectReferenceOrder(const std::vector<std::string>& names, const std::string& what,
                          SortKey key = SortKey::FileName) {
  Catalogue catalogue = catalogueOfNames(names);
  std::vector<std::pair<std::string, int16_t>> expected;
  for (const auto& entry : catalogue.entries) expected.emplace_back(entry.fileName, entry.sizeKb);
  referenceShellSort(expected);
  sortCatalogue(catalogue, key);
  std::vector<int16_t> expectedOrder;
  for (const auto& item : expected) expectedOrder.push_back(item.second);
  EXPECT_EQ(order(catalogue), expectedOrder) << what;
}

TEST(SortCatalogue, MatchesAStraightforwardShellSortOnKeysWithManyDuplicates) {
  struct Case {
    int entries;
    int distinctKeys;
  };
  const std::vector<Case> cases = {{0, 1},  {1, 1},  {2, 1},   {3, 2},    {7, 2},
                                   {10, 3}, {37, 4}, {100, 5}, {1000, 8}, {4097, 30}};
  std::mt19937 random(20240611);
  const std::string alphabet = "aAbB.\x9a ";
  for (const auto& c : cases) {
    std::vector<std::string> names;
    std::vector<std::string> keys;
    for (int k = 0; k < c.distinctKeys; ++k) {
      std::string key;
      for (int length = 1 + static_cast<int>(random() % 3); length > 0; --length) {
        key += alphabet[random() % alphabet.size()];
      }
      keys.push_back(key);
    }
    for (int e = 0; e < c.entries; ++e) names.push_back(keys[random() % keys.size()]);

    expectReferenceOrder(names, std::to_string(c.entries) + " entries");
  }
}

// Orders that each gap pass treats differently: already sorted, reversed, the keys of
// the lower half at odd and the upper half at even positions (every gap but 1 leaves
// those alone), and all keys equal.
TEST(SortCatalogue, MatchesTheShellSortOnOrdersThatStressItsGaps) {
  for (int n : {16, 17, 1024, 1031}) {
    std::vector<std::string> sorted, reversed, interleaved, equal(n, "SAME");
    for (int k = 0; k < n; ++k) sorted.push_back(std::to_string(100000 + k));
    reversed.assign(sorted.rbegin(), sorted.rend());
    for (int k = 0; k < n; ++k) interleaved.push_back(sorted[k % 2 ? n / 2 + k / 2 : k / 2]);
    for (const auto& names : {sorted, reversed, interleaved, equal})
      expectReferenceOrder(names, std::to_string(n) + " entries from " + names.front());
  }
}

// Keys all distinct take a shorter way than keys with a repeat; both must give the
// reference's order, by either key. A repeat may differ only in case, or be one pair
// among many distinct keys, which only the check of neighbours in key order can find.
TEST(SortCatalogue, MatchesTheShellSortWithDistinctKeysAndWithOneRepeat) {
  std::mt19937 random(20261221);
  const std::string alphabet = "aAbBzZ_~.\x9a 09";
  for (int n : {2, 3, 5, 64, 1000, 4099}) {
    std::vector<std::string> distinct;
    std::vector<std::string> seen;
    while (static_cast<int>(distinct.size()) < n) {
      std::string name;
      for (int length = 1 + static_cast<int>(random() % 8); length > 0; --length)
        name += alphabet[random() % alphabet.size()];
      std::string upper = name;
      for (auto& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      if (std::find(seen.begin(), seen.end(), upper) != seen.end()) continue;
      seen.push_back(upper);
      distinct.push_back(name);
    }
    std::vector<std::string> reversed = distinct;
    std::sort(reversed.rbegin(), reversed.rend());
    std::vector<std::string> caseRepeat = distinct;  // the last name again, case flipped
    std::string flipped = distinct.back();
    for (auto& c : flipped) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    caseRepeat[random() % n] = flipped;
    std::vector<std::string> exactRepeat = distinct;
    exactRepeat[0] = distinct[n / 2];
    for (SortKey key : {SortKey::FileName, SortKey::SongTitle}) {
      const std::string by = key == SortKey::FileName ? " by name" : " by title";
      const std::string size = std::to_string(n) + " entries";
      expectReferenceOrder(distinct, size + " distinct" + by, key);
      expectReferenceOrder(reversed, size + " distinct, reversed" + by, key);
      expectReferenceOrder(caseRepeat, size + " with a repeat in other case" + by, key);
      expectReferenceOrder(exactRepeat, size + " with one repeat" + by, key);
    }
  }
}

// Keys are compared eight bytes at a time: names that differ only past the eighth or
// sixteenth byte, end just before or after such an edge, hold a NUL, or are typed names
// far longer than a DOS name must still sort as their bytes do.
TEST(SortCatalogue, MatchesTheShellSortOnKeysAcrossEightByteEdges) {
  const std::vector<std::string> edges = {
      "ABCDEFGH", "ABCDEFGHI", "abcdefgh", "ABCDEFG", "ABCDEFGH\x9a", "ABCDEFGH ",
      std::string("ABCDEFGH\0", 9), std::string("AB\0", 3), "AB", "ABCDEFGHIJKLMNOP",
      "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOo", "ABCDEFGHIJKLMNO~", "ABCDEFGHIJKLMNOPQRSTUVW",
      "ABCDEFGHIJKLMNOPQRSTUVV"};
  std::mt19937 random(20261222);
  for (SortKey key : {SortKey::FileName, SortKey::SongTitle}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::string> names = edges;
      std::shuffle(names.begin(), names.end(), random);
      names.resize(5 + round % 11);
      expectReferenceOrder(names, "round " + std::to_string(round), key);
    }
  }
  std::vector<std::string> typed;  // new names of a rename, held apart from the entry
  for (int k = 0; k < 300; ++k)
    typed.push_back(std::string(40, 'n') + static_cast<char>('a' + random() % 26) +
                    std::to_string(random() % 50));
  expectReferenceOrder(typed, "typed names of 42 and more bytes");
}

TEST(ToggleSortOrder, FlipsTheOrderSortsAndBlanksOnlyTheListArea) {
  testing::TestScreen screen;
  for (int row = 1; row <= 50; ++row) {
    screen.console.moveTo(row, 1);
    screen.console.write(std::string(80, 'x'));
  }
  screen.console.setColours(15, 0);
  Catalogue catalogue;
  catalogue.entries = {{"A.MOD", "zebra", 1}, {"B.MOD", "alpha", 2}};
  PlayerSettings settings;
  TagList tags;

  toggleSortOrder(catalogue, settings, tags, screen.console);
  EXPECT_EQ(settings.sortOrder, 1);
  EXPECT_EQ(catalogue.entry(1).fileName, "B.MOD");
  for (int row = 4; row <= 43; ++row) {
    EXPECT_EQ(screen.text(row, 1, 80), "xx" + std::string(45, ' ') + std::string(33, 'x'))
        << "row " << row;
    EXPECT_EQ(screen.console.cellAttribute(row, 3), 15);
  }
  EXPECT_EQ(screen.text(3, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(screen.text(44, 1, 80), std::string(80, 'x'));

  toggleSortOrder(catalogue, settings, tags, screen.console);
  EXPECT_EQ(settings.sortOrder, 0);
  EXPECT_EQ(catalogue.entry(1).fileName, "A.MOD");
}

// Tags name files: tagged 3, 1, 5 before the sort, they are on the same files after it,
// in the same order, wherever the files went.
TEST(SortCatalogue, TagsMoveWithTheirEntries) {
  Catalogue catalogue;
  catalogue.entries = {{"A.MOD", "echo", 1}, {"B.MOD", "delta", 1}, {"C.MOD", "charlie", 1},
                       {"D.MOD", "bravo", 1}, {"E.MOD", "alpha", 1}};
  TagList tags;
  for (int16_t entry : {3, 1, 5}) tags.toggleTag(entry);
  auto taggedNames = [&] {
    std::vector<std::string> names;
    for (int position = 1; position <= tags.size(); ++position)
      names.push_back(catalogue.entry(tags.element(position)).fileName.str());
    return names;
  };
  const std::vector<std::string> chosen{"C.MOD", "A.MOD", "E.MOD"};
  sortCatalogue(catalogue, SortKey::SongTitle, tags);
  EXPECT_EQ(catalogue.entry(1).fileName, "E.MOD");
  EXPECT_EQ(taggedNames(), chosen);
  sortCatalogue(catalogue, SortKey::FileName, tags);
  EXPECT_EQ(taggedNames(), chosen);
  EXPECT_EQ(tags.element(1), 3);
}

TEST(ToggleSortOrder, WithOneEntryStillSwitchesTheOrder) {
  testing::TestScreen screen;
  Catalogue catalogue;
  catalogue.entries = {{"", "No songs found.         ", 0}};
  PlayerSettings settings;
  settings.sortOrder = 1;
  TagList tags;
  toggleSortOrder(catalogue, settings, tags, screen.console);
  EXPECT_EQ(settings.sortOrder, 0);
  EXPECT_EQ(catalogue.count(), 1);
}

}  // namespace
}  // namespace zem
