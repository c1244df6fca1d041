/*
 * Runs the tagging functions on a scripted console and reads the outcome back from the screen
 * cells, the tag list and the selection. A Fixture holds all four objects a tagging call needs and
 * draws the page before the test body starts. Tests then either call a key's function or change
 * the tag list directly and redraw the margin. Entries and page rows count from 1, and page row r
 * is screen row r + 3, so the top entry of a page is read on row 4.
 */
#include "ui/tagging.h"

#include <gtest/gtest.h>

#include "ui/browser_view.h"
#include "testing/screen_reading.h"

namespace zem {
namespace {

using testing::attributeOf;
using testing::scriptedConsole;
using testing::textAt;

// Names count from 1 like the entry indexes, so sizes[0] becomes entry 1, "S1.MOD".
Catalogue catalogueOfSizes(std::vector<int16_t> sizes) {
  Catalogue catalogue;
  for (size_t k = 0; k < sizes.size(); ++k) {
    const std::string number = std::to_string(k + 1);
    catalogue.entries.push_back({"S" + number + ".MOD", "", sizes[k]});
  }
  return catalogue;
}

Catalogue sizedCatalogue(int count) { return catalogueOfSizes(std::vector<int16_t>(count, 8)); }

// The index counts through the whole catalogue and the row only through the page, so both are
// needed: entry 41 on row 1 is the top of the second page.
ShellState selectionAt(int index, int row) {
  ShellState state;
  state.selectedIndex = static_cast<int16_t>(index);
  state.selectedRow = static_cast<int16_t>(row);
  return state;
}

// What the margin shows on each of the given screen rows.
std::vector<std::string> margins(const Console& console, std::initializer_list<int> rows) {
  std::vector<std::string> shown;
  for (const int row : rows) shown.push_back(textAt(console, row, 3, 3));
  return shown;
}

struct Fixture {
  std::unique_ptr<Console> console = scriptedConsole();
  Catalogue catalogue;
  TagList tags;
  ShellState state;

  explicit Fixture(Catalogue c, ShellState s = {}) : catalogue(std::move(c)), state(s) {
    drawPage(*console, catalogue, tags, state);
  }
  // Replaces the whole state, so where an earlier press left the selection does not matter here.
  void spaceOn(int index, int row) {
    state = selectionAt(index, row);
    toggleSelectedTag(*console, catalogue, tags, state);
  }
};

TEST(Tagging, SpaceNumbersTagsInOrderAndRenumbersOnUntag) {
  Fixture f(sizedCatalogue(12));
  f.spaceOn(5, 5);
  EXPECT_EQ(f.state.selectedIndex, 6);
  EXPECT_EQ(f.state.selectedRow, 6);
  f.spaceOn(2, 2);
  f.spaceOn(9, 9);
  // Entries 5, 2 and 9 were tagged in that order and sit on rows 8, 5 and 12, so numbers follow
  // the tagging order and not the catalogue's. Row 4 is the untagged entry 1.
  EXPECT_EQ(margins(*f.console, {8, 5, 12, 4}),
            (std::vector<std::string>{"1  ", "2  ", "3  ", "   "}));
  EXPECT_EQ(attributeOf(*f.console, 8, 3, 3), 12);

  // Without entry 2 the list is 5, 9, so entry 9 drops from number 3 to 2.
  f.spaceOn(2, 2);
  EXPECT_EQ(margins(*f.console, {8, 5, 12}), (std::vector<std::string>{"1  ", "   ", "2  "}));
}

TEST(Tagging, SpaceMovesTheBarOnlyWhenItCan) {
  struct Case {
    const char* name;
    std::vector<int16_t> sizes;
    int index, row;
    bool tagged;
    int indexAfter, rowAfter;
  };
  const std::vector<int16_t> hundred(100, 8);
  // Row 40 stays put although entry 41 exists: the bar does not turn the page.
  const std::vector<Case> cases = {
      {"middle of the page", hundred, 10, 10, true, 11, 11},
      {"bottom row of the page", hundred, 40, 40, true, 40, 40},
      {"last entry", {8, 8, 8}, 3, 3, true, 3, 3},
      {"size 0", {8, 0, 8}, 2, 2, false, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(catalogueOfSizes(c.sizes), selectionAt(c.index, c.row));
    f.spaceOn(c.index, c.row);
    EXPECT_EQ(f.tags.tagPosition(static_cast<int16_t>(c.index)) != 0, c.tagged);
    EXPECT_EQ(f.state.selectedIndex, c.indexAfter);
    EXPECT_EQ(f.state.selectedRow, c.rowAfter);
    EXPECT_EQ(textAt(*f.console, c.row + 3, 3, 3), c.tagged ? "1  " : "   ");
  }
}

TEST(Tagging, TagAllSkipsEntriesOfSizeZeroAndUntagAllClears) {
  Fixture f(catalogueOfSizes({12, 0, 30}));
  // Entry 3 is tagged beforehand to show that T numbers afresh: had the old tag kept its place,
  // row 6 would read 1.
  f.tags.toggleTag(3);
  tagAllEntries(*f.console, f.catalogue, f.tags, f.state);
  EXPECT_EQ(margins(*f.console, {4, 5, 6}), (std::vector<std::string>{"1  ", "   ", "2  "}));

  untagAllEntries(*f.console, f.catalogue, f.tags, f.state);
  EXPECT_TRUE(f.tags.empty());
  EXPECT_EQ(margins(*f.console, {4, 5, 6}), (std::vector<std::string>{"   ", "   ", "   "}));
}

TEST(Tagging, TagAllOnTheLargestCatalogueEnds) {
  Fixture f(sizedCatalogue(kMaxCatalogueEntries));
  tagAllEntries(*f.console, f.catalogue, f.tags, f.state);
  EXPECT_EQ(f.tags.size(), kMaxCatalogueEntries);
  // 32767 is the largest int16_t; a 16-bit counter stepped past it would wrap, and the loop would
  // not end.
  EXPECT_EQ(f.tags.element(kMaxCatalogueEntries), 32767);
}

// 300 then 256 is stored as 2C 01 00 01, whose middle bytes spell entry 1.
TEST(Tagging, EntryOneIsNotTaggedByTheBytesOfItsNeighbours) {
  Fixture f(sizedCatalogue(300));
  f.tags.toggleTag(300);
  f.tags.toggleTag(256);
  showTagNumbers(*f.console, f.catalogue, f.tags, f.state);
  EXPECT_EQ(textAt(*f.console, 4, 3, 3), "   ");
  // Number 3 shows that the toggle, too, took entry 1 as untagged and appended it.
  f.spaceOn(1, 1);
  EXPECT_EQ(textAt(*f.console, 4, 3, 3), "3  ");
}

TEST(Tagging, MarginFollowsThePageShown) {
  // With entry 41 on top, entry 45 is page row 5, screen row 8. Entry 3 is on the first page and
  // must leave no number here.
  Fixture f(sizedCatalogue(100), selectionAt(41, 1));
  f.tags.toggleTag(45);
  f.tags.toggleTag(3);
  showTagNumbers(*f.console, f.catalogue, f.tags, f.state);
  EXPECT_EQ(textAt(*f.console, 8, 3, 3), "1  ");
  for (int row = 4; row <= 43; ++row) {
    if (row != 8) {
      EXPECT_EQ(textAt(*f.console, row, 3, 3), "   ") << row;
    }
  }
}

TEST(Tagging, WideTagNumbersStayInTheMargin) {
  Fixture f(sizedCatalogue(1200), selectionAt(1100, 1));
  tagAllEntries(*f.console, f.catalogue, f.tags, f.state);
  // Tag number 1100 needs four columns, so the margin shows ### and the name still starts in
  // column 6; 999 just fits.
  EXPECT_EQ(textAt(*f.console, 4, 3, 10), "###S1100.M");
  f.state = selectionAt(999, 1);
  drawPage(*f.console, f.catalogue, f.tags, f.state);
  EXPECT_EQ(textAt(*f.console, 4, 3, 10), "999S999.MO");
}

}  // namespace
}  // namespace zem
