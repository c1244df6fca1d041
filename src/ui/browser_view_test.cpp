/*
 * Checks the file list page by drawing it on a scripted console and reading characters and
 * attributes back from the cells. The tests build a small catalogue, set the selection by hand and
 * call the view's functions in the order a key loop would. Moving the selection changes only the
 * state, so the screen is compared after drawPage has run again where a redraw was asked for. Row
 * and column numbers are written out as plain numbers, so a change of layout shows up here.
 */
#include "ui/browser_view.h"

#include <gtest/gtest.h>

#include "testing/screen_reading.h"

namespace zem {
namespace {

using testing::attributeOf;
using testing::scriptedConsole;
using testing::textAt;

// The number is part of the name, so a row on the screen tells which entry it shows.
std::string nameOf(int number) {
  const std::string digits = std::to_string(number);
  return "S" + digits + ".MOD";
}

// Entry k is named after k, counting from 1 as the view does. Titles fill all 24 cells.
Catalogue numberedCatalogue(int count) {
  Catalogue catalogue;
  for (int k = 1; k <= count; ++k) {
    catalogue.entries.push_back({nameOf(k), std::string(24, 'T'), 10});
  }
  return catalogue;
}

// Page row 1's entry number, read off the screen.
int firstShown(const Console& console) {
  // Takes the digits between the leading S and the dot: "S41.MOD" gives 41.
  const std::string name = textAt(console, 4, 6, 12);
  return std::stoi(name.substr(1, name.find('.') - 1));
}

// A key and what must hold after it: the selected entry, its page row, the entry on page row 1 and
// the answer of navigate.
struct Step {
  Key key;
  int index, row, first;
  ListNext next;
};

// The steps follow on from each other; the start values apply to the first one alone.
struct NavigationCase {
  int count, startIndex, startRow;
  std::vector<Step> steps;
};

constexpr auto K = ListNext::KeyLoop;
constexpr auto P = ListNext::Page;

// The first case traced: PgDn takes 1 to 41 and keeps row 1, since 41 + 40 fits in 100. The next
// would reach 81, but 81 + 40 does not fit, so entry 100 is selected on row 40 and the page starts
// at 61.
TEST(BrowserView, NavigationKeysMoveSelectionAndPage) {
  using namespace keys;
  // The lists of 40, 10 and 1 entries cover a page that is just full and pages that are not. There
  // End and PgDn must still leave entry 1 on top.
  const std::vector<NavigationCase> cases = {
      {100, 1, 1, {{PgDn, 41, 1, 41, P}, {PgDn, 100, 40, 61, P}, {PgUp, 60, 40, 21, P},
                   {PgUp, 1, 1, 1, P}}},
      {100, 75, 30, {{PgUp, 1, 1, 1, P}}},
      {100, 41, 1, {{Up, 40, 1, 40, P}, {Down, 41, 2, 40, K}, {End, 100, 40, 61, P},
                    {Down, 100, 40, 61, K}, {Up, 99, 39, 61, K}, {Home, 1, 1, 1, P},
                    {Up, 1, 1, 1, K}}},
      {100, 39, 39, {{Down, 40, 40, 1, K}, {Down, 41, 40, 2, P}}},
      {100, 80, 1, {{PgUp, 40, 1, 40, P}, {PgDn, 100, 40, 61, P}}},  // 80 + 40 > 100
      {40, 1, 1, {{End, 40, 40, 1, P}, {PgUp, 1, 1, 1, P}, {PgDn, 40, 40, 1, P}}},
      {10, 1, 1, {{End, 10, 10, 1, P}, {Home, 1, 1, 1, P}, {End, 10, 10, 1, P},
                  {Down, 10, 10, 1, K}}},
      {10, 3, 3, {{PgDn, 10, 10, 1, P}, {PgUp, 1, 1, 1, P}}},
      {1, 1, 1, {{Up, 1, 1, 1, K}, {Down, 1, 1, 1, K}, {PgUp, 1, 1, 1, P},
                 {PgDn, 1, 1, 1, P}, {Home, 1, 1, 1, P}, {End, 1, 1, 1, P}}},
  };
  for (const NavigationCase& c : cases) {
    auto console = scriptedConsole();
    const Catalogue catalogue = numberedCatalogue(c.count);
    const TagList tags;
    ShellState state;
    state.selectedIndex = static_cast<int16_t>(c.startIndex);
    state.selectedRow = static_cast<int16_t>(c.startRow);
    // Drawn before the first step, because a step that answers KeyLoop draws nothing and
    // firstShown reads the screen.
    drawPage(*console, catalogue, tags, state);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(::testing::Message() << c.count << " entries from " << c.startIndex << "/"
                                      << c.startRow << ", step " << i + 1);
      const ListNext next = navigate(*console, step.key, catalogue, state);
      // The redraw comes before the checks because it also settles the row: End on 10 entries
      // leaves row 40, and drawPage makes it 10.
      if (next == ListNext::Page) drawPage(*console, catalogue, tags, state);
      EXPECT_EQ(next, step.next);
      EXPECT_EQ(state.selectedIndex, step.index);
      EXPECT_EQ(state.selectedRow, step.row);
      EXPECT_EQ(firstShown(*console), step.first);
    }
  }
}

TEST(BrowserView, PageKeysSetTheBackgroundBlack) {
  for (const Key key : {keys::PgUp, keys::PgDn}) {
    auto console = scriptedConsole();
    const Catalogue catalogue = numberedCatalogue(100);
    ShellState state;
    // Starts from colours that differ from the result, so the test sees the background change and
    // the foreground stay. No page is drawn, as that would set colours too.
    console->setColours(14, 1);
    navigate(*console, key, catalogue, state);
    EXPECT_EQ(console->background(), 0);
    EXPECT_EQ(console->foreground(), 14);
  }
}

TEST(BrowserView, NavigationNeverWrapsSixteenBits) {
  auto console = scriptedConsole();
  const Catalogue catalogue = numberedCatalogue(kMaxCatalogueEntries);
  ShellState state;
  // 32760 + 40 = 32800 is beyond the largest 16-bit value, 32767. The jump must end on the last
  // entry and not on a negative index.
  state.selectedIndex = 32760;
  state.selectedRow = 1;
  navigate(*console, keys::PgDn, catalogue, state);
  EXPECT_EQ(state.selectedIndex, 32767);
  EXPECT_EQ(state.selectedRow, 40);
}

// Taking the bar off rewrites columns 6 to 18; a wide size after a short name must not
// lose a digit there either.
TEST(BrowserView, RemovingTheBarKeepsWideSizesAfterShortNames) {
  Catalogue catalogue;
  // Both sizes take five characters, one with five digits and one with a sign and four digits, and
  // so stand in columns 19 to 23.
  catalogue.entries = {{"BIG.MOD", std::string(24, 'b'), 10240},
                       {"NEG.MOD", std::string(24, 'n'), -1000}};
  auto console = scriptedConsole();
  ShellState state;
  drawPage(*console, catalogue, TagList{}, state);
  // The page starts at entry 1, so the same number serves as index and page row.
  for (int16_t index : {1, 2}) {
    state.selectedIndex = index;
    state.selectedRow = index;
    showBar(*console, state);
    removeBar(*console, catalogue, state);
  }
  // 42 cells from column 6: seven of the name, six blanks, five of the size and the 24 of the
  // title.
  EXPECT_EQ(textAt(*console, 4, 6, 42), "BIG.MOD      10240" + std::string(24, 'b'));
  EXPECT_EQ(textAt(*console, 5, 6, 42), "NEG.MOD      -1000" + std::string(24, 'n'));
}

// An entry and the 18 characters its name and size must give, blanks included.
struct RowCase {
  CatalogueEntry entry;
  std::string columns6to23;
};

// Every row is drawn over leftovers, so padding must cover them.
TEST(BrowserView, PageRowsLayOutNameSizeAndTitle) {
  // Exactly 24 characters, so it fills the title cells without padding or cutting.
  const std::string title = "Dreams of the tracker 24";
  // Sizes of one to five digits, after short and full-length names. Up to four digits end in
  // column 22 with a blank after them, five digits end in 23, and zero leaves only blanks.
  const std::vector<RowCase> cases = {
      {{"A.MOD", title, 5}, "A.MOD           5 "},
      {{"B.S3M", title, 123}, "B.S3M         123 "},
      {{"SONGNAME.MOD", title, 1234}, "SONGNAME.MOD 1234 "},
      {{"EMPTY.MOD", title, 0}, "EMPTY.MOD         "},
      {{"SHORT.MOD", title, 12345}, "SHORT.MOD    12345"},
      {{"LONGSONG.MOD", title, 12345}, "LONGSONG.MOD 12345"},
      {{"MAXSIZE1.MOD", title, 32767}, "MAXSIZE1.MOD 32767"},
      {{"NOTITLE.MOD", "Tiny", 7}, "NOTITLE.MOD     7 "},
  };
  Catalogue catalogue;
  for (const RowCase& c : cases) catalogue.entries.push_back(c.entry);
  auto console = scriptedConsole();
  console->setColours(5, 0);
  // Fills columns 1 to 48 of all 40 list rows, so a cell the page fails to cover shows up as an X.
  for (int row = 4; row <= 43; ++row) {
    console->moveTo(row, 1);
    console->write(std::string(48, 'X'));
  }
  ShellState state;
  drawPage(*console, catalogue, TagList{}, state);

  for (size_t i = 0; i < cases.size(); ++i) {
    const int row = static_cast<int>(i) + 4;
    const RowCase& c = cases[i];
    SCOPED_TRACE(c.entry.fileName);
    ASSERT_EQ(c.columns6to23.size(), 18u);
    // drawRow starts at column 6, so the blanks in 3 to 5 come from the tag numbers, which are
    // drawn even when nothing is tagged.
    EXPECT_EQ(textAt(*console, row, 3, 3), "   ");
    EXPECT_EQ(textAt(*console, row, 6, 18), c.columns6to23);
    std::string shownTitle = c.entry.songTitle.str();
    shownTitle.resize(24, ' ');
    EXPECT_EQ(textAt(*console, row, 24, 24), shownTitle);
    EXPECT_EQ(attributeOf(*console, row, 24, 24), 10);
    EXPECT_EQ(textAt(*console, row, 48, 1), "X");  // the frame column is not touched
    const int nameLength = static_cast<int>(c.entry.fileName.size());
    EXPECT_EQ(attributeOf(*console, row, 6, nameLength), 15);
    // Column 22 holds a digit for both narrow and wide sizes. A zero size writes none, so there is
    // no colour to check.
    if (c.entry.sizeKb != 0) {
      EXPECT_EQ(console->cellAttribute(row, 22), 14);
    }
  }
  // The first row after the entries: eight of them take rows 4 to 11, so this is row 12.
  EXPECT_EQ(textAt(*console, 4 + static_cast<int>(cases.size()), 1, 48), std::string(48, 'X'))
      << "rows below the last entry are left alone";
}

TEST(BrowserView, BarCoversTwelveCellsAndIsRemovedWithTheName) {
  Catalogue catalogue = numberedCatalogue(3);
  // A name of all 12 cells and a size of four digits leave no spare cell between the bar and the
  // size.
  catalogue.entry(2) = {"SONGNAME.MOD", std::string(24, 'T'), 1234};
  auto console = scriptedConsole();
  ShellState state;
  state.selectedIndex = 2;
  state.selectedRow = 2;
  drawPage(*console, catalogue, TagList{}, state);

  showBar(*console, state);
  // 127 is white text, 15, on background 7: 7 * 16 + 15.
  EXPECT_EQ(attributeOf(*console, 5, 6, 12), 127);
  // Column 5 lies just left of the bar and must keep its own colour.
  EXPECT_EQ(console->cellAttribute(5, 5), 0x0C);
  EXPECT_EQ(console->cellAttribute(5, 18), 14);  // the size's sign position
  EXPECT_EQ(textAt(*console, 5, 6, 12), "SONGNAME.MOD");
  EXPECT_EQ(attributeOf(*console, 4, 6, 12), 15) << "other rows keep no bar";

  removeBar(*console, catalogue, state);
  EXPECT_EQ(textAt(*console, 5, 6, 18), "SONGNAME.MOD 1234 ");
  // 13 cells, not 12: removing the bar also turns column 18 white. The digits in 19 to 22 keep
  // their yellow.
  EXPECT_EQ(attributeOf(*console, 5, 6, 13), 15);
  EXPECT_EQ(attributeOf(*console, 5, 19, 4), 14);
}

// The wide size after a full-length name keeps column 18 as its sign position, so the
// bar's removal, which blanks column 18, leaves the digits whole.
TEST(BrowserView, RemovingTheBarKeepsAWideSize) {
  Catalogue catalogue = numberedCatalogue(1);
  catalogue.entry(1) = {"LONGSONG.MOD", std::string(24, 'T'), 12345};
  auto console = scriptedConsole();
  ShellState state;
  drawPage(*console, catalogue, TagList{}, state);
  showBar(*console, state);
  removeBar(*console, catalogue, state);
  EXPECT_EQ(textAt(*console, 4, 6, 42), "LONGSONG.MOD 12345" + std::string(24, 'T'));
}

TEST(BrowserView, ListKeyIsReadUnderTheBarAndKeptAsLastKey) {
  struct Case {
    Key typed;
    Key returned;
    std::string lastKey;
  };
  // A typed i comes back as I, and lastKey holds the returned form. The text for Down is given its
  // length, since a plain C string would end at the NUL.
  const std::vector<Case> cases = {
      {Key::plain('i'), Key::plain('I'), "I"},
      {keys::Down, keys::Down, std::string("\0P", 2)},
      {keys::Space, keys::Space, " "},
  };
  for (const Case& c : cases) {
    auto console = scriptedConsole({c.typed});
    const Catalogue catalogue = numberedCatalogue(5);
    ShellState state;
    state.selectedIndex = 3;
    state.selectedRow = 3;
    drawPage(*console, catalogue, TagList{}, state);
    EXPECT_EQ(readListKey(*console, catalogue, state), c.returned);
    EXPECT_EQ(state.lastKey, c.lastKey);
    // Row 6 is page row 3, where the bar stood.
    EXPECT_EQ(attributeOf(*console, 6, 6, 12), 15) << "bar removed";
  }
}

TEST(BrowserView, ClampBringsTheSelectionBackToTheLastEntry) {
  auto console = scriptedConsole();
  const Catalogue catalogue = numberedCatalogue(10);
  ShellState state;
  state.selectedIndex = 10;
  state.selectedRow = 10;
  // The last entry itself is not beyond the end, so nothing moves.
  EXPECT_EQ(clampSelection(catalogue, state), ListNext::KeyLoop);
  EXPECT_EQ(state.selectedIndex, 10);

  state.selectedIndex = 12;
  state.selectedRow = 12;
  EXPECT_EQ(clampSelection(catalogue, state), ListNext::Page);
  // clampSelection leaves row 40 for drawPage to lower to 10, so the row is checked only after the
  // draw.
  drawPage(*console, catalogue, TagList{}, state);
  EXPECT_EQ(state.selectedIndex, 10);
  EXPECT_EQ(state.selectedRow, 10);
  EXPECT_EQ(firstShown(*console), 1);
}

}  // namespace
}  // namespace zem
