/*
 * Runs enterPanel on scripted keys and checks the screen each time the panel waits for one.
 * PanelScreen holds the console, settings, effects and shell state, and its watch callback, set
 * before enterPanel is called, notes the bar's row, so a list of rows lines up with the keys. The
 * first test walks the items and the ways out; the others open the sound card menu from row 4. A
 * script has to end with a key that leaves the panel.
 */
#include "ui/settings_panel.h"

#include <gtest/gtest.h>

#include "console/primitives.h"
#include "ui/panel_test_fixture.h"

namespace zem {
namespace {

using testing::PanelScreen;
using testing::panelBar;

// Goes by screen row, where the panel's barCells goes by item. A row is the item + 6, so rows 15
// to 17 are items 9 to 11, and rows 18 and 27 are items 12 and 21.
int expectedBarCells(int row) {
  if (row == 4) return 25;
  if (row >= 15 && row <= 17) return 23;
  if (row == 18 || row == 27) return 4;
  return 16;
}

// One key script and its outcome. keys and barRows have the same length, as the key that leaves is
// also read with the bar on: {Left} goes with {4}.
struct Tour {
  const char* name;
  std::vector<Key> keys;
  std::vector<int> barRows;  // at each key wait
  PanelExit exit;
  std::string lastKey;
};

// The bar has 24 places, and row 4 stands at both ends: 24 Downs come back to the start, where the
// 25th key is read.
const std::vector<int> kRowsDown = {4,  7,  8,  9,  10, 11, 12, 15, 16, 17, 18, 21, 22,
                                    23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 4};

std::vector<int> rowsUp() { return {kRowsDown.rbegin(), kRowsDown.rend()}; }

std::vector<Key> repeated(Key key, int times) { return std::vector<Key>(size_t(times), key); }

TEST(SettingsPanel, MovesTheBarAndLeavesByItsThreeWays) {
  using namespace keys;
  using testing::operator+;
  // In the tour from Run:, Tab on row 18 (item 12) goes to item 15 on row 21, and Up from there
  // jumps back to row 18. The last Tab is pressed on row 8, in the middle of the first box, and
  // still lands on row 15.
  const std::vector<Tour> tours = {
      {"Down through every line and round", repeated(Down, 24) + std::vector<Key>{Esc},
       kRowsDown, PanelExit::Quit, "\x1b"},
      {"Up through every line and round", repeated(Up, 24) + std::vector<Key>{Esc}, rowsUp(),
       PanelExit::Quit, "\x1b"},
      {"Tab visits each box, then the list", repeated(Tab, 5), {4, 7, 15, 21, 30},
       PanelExit::List, "\t"},
      {"Tab from Run: and from Interrupt",
       std::vector<Key>{Tab, Tab, Down, Down, Down, Tab} + repeated(Up, 9) +
           std::vector<Key>{Tab, Esc},
       {4, 7, 15, 16, 17, 18, 21, 18, 17, 16, 15, 12, 11, 10, 9, 8, 15}, PanelExit::Quit,
       "\x1b"},
      {"Right does nothing, Left on an item leaves", {Right, Down, Right, Left}, {4, 4, 7, 7},
       PanelExit::List, std::string{'\0', 75}},
      {"Left on the sound card line leaves", {Left}, {4}, PanelExit::List,
       std::string{'\0', 75}},
      {"o on the sound card line", {Key::plain('o')}, {4}, PanelExit::DosPrompt, "O"},
      {"O on an item", {Up, Key::plain('O')}, {4, 35}, PanelExit::DosPrompt, "O"},
      {"Esc on an item", {Tab, Tab, Tab, Esc}, {4, 7, 15, 21}, PanelExit::Quit, "\x1b"},
      {"other keys change nothing", {Key::plain('X'), Down, Key::extended(71), Esc},
       {4, 4, 7, 7}, PanelExit::Quit, "\x1b"},
  };
  for (const Tour& tour : tours) {
    SCOPED_TRACE(tour.name);
    PanelScreen screen(tour.keys);
    std::vector<int> rows;
    screen.watch([&](int) {
      const auto bar = panelBar(screen.console);
      rows.push_back(bar.row);
      EXPECT_EQ(bar.cells, expectedBarCells(bar.row)) << "row " << bar.row;
    });
    const PanelExit exit = enterPanel(screen.console, screen.settings, screen.effects,
                                      screen.state);
    EXPECT_EQ(rows, tour.barRows);
    EXPECT_EQ(exit, tour.exit);
    EXPECT_EQ(screen.state.lastKey, tour.lastKey);
    // The same toggle puts the bar on and takes it off around a wait, so a way out without the
    // second toggle would leave a highlight here.
    EXPECT_FALSE(testing::anyHighlightIn(screen.console, 3, 36));
  }
}

// Wait 1 is on the sound card line, waits 2 to 19 are in the menu, and wait 20, for Esc, is on the
// line again. The 11 cards stand on rows 4 to 14: eleven Downs reach row 14 with one to spare, and
// five Ups end on row 9, which is card 9 - 4 = 5.
TEST(SettingsPanel, SoundCardMenuChoosesACardAndPutsBackWhatItCovered) {
  using namespace keys;
  using testing::operator+;
  // Up on the first card and Down on the last do nothing; card 5 is chosen.
  const std::vector<Key> keys = std::vector<Key>{Enter, Up} + repeated(Down, 11) +
                                repeated(Up, 5) + std::vector<Key>{Enter, Esc};
  PanelScreen screen(keys);
  SavedRect before;
  std::vector<int> menuRows;
  screen.watch([&](int wait) {
    if (wait == 1) before = saveRect(screen.console, 3, 50, 30, 17);
    if (wait >= 2 && wait <= 19) menuRows.push_back(panelBar(screen.console).row);
    if (wait == 2) {
      EXPECT_EQ(screen.text(3, 50, 30), std::string(30, '\xdc'));
      EXPECT_EQ(screen.text(15, 50, 30), std::string(30, '\xdf'));
      for (int row = 16; row <= 19; ++row) {
        EXPECT_EQ(screen.text(row, 50, 30), std::string(30, ' ')) << row;
        EXPECT_EQ(screen.attribute(row, 50, 30) / 16, 1) << row;
      }
      EXPECT_EQ(screen.text(5, 51, 13), "Sound Blaster");
      EXPECT_EQ(screen.text(14, 51, 11), "PC Speaker ");
      EXPECT_EQ(screen.attribute(14, 51, 10), 15);
      EXPECT_EQ(screen.attribute(20, 50), 8 + 16);  // the options box is not covered
    }
  });
  enterPanel(screen.console, screen.settings, screen.effects, screen.state);
  EXPECT_EQ(menuRows, (std::vector<int>{4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 13, 12,
                                        11, 10, 9}));
  EXPECT_EQ(screen.settings.soundCard, 5);
  // After the menu: the same cells, apart from the name on row 4.
  const SavedRect after = saveRect(screen.console, 3, 50, 30, 17);
  // A saved row is 30 cells of two bytes, so row 5 starts at byte 120. Row 4 also had the bar on
  // it when the first copy was taken.
  for (int row = 3; row <= 19; ++row) {
    if (row == 4) continue;
    const size_t from = size_t(2 * 30 * (row - 3));
    EXPECT_EQ(after.substr(from, 60), before.substr(from, 60)) << "row " << row;
  }
  EXPECT_EQ(screen.text(4, 51, 25), "Sound Blaster 16         ");
  EXPECT_EQ(screen.attribute(4, 51, 25), 15);
}

// Card 9 opens the menu on row 4 + 9 = 13. Esc there yields no choice, so the setting is not
// assigned, and the panel goes on reading keys at row 4 until the second Esc.
TEST(SettingsPanel, EscInTheSoundCardMenuOnlyClosesIt) {
  using namespace keys;
  PlayerSettings start;
  start.soundCard = 9;
  PanelScreen screen({Enter, Down, Esc, Down, Esc}, start);
  std::vector<int> rows;
  screen.watch([&](int) { rows.push_back(panelBar(screen.console).row); });
  EXPECT_EQ(enterPanel(screen.console, screen.settings, screen.effects, screen.state),
            PanelExit::Quit);
  EXPECT_EQ(rows, (std::vector<int>{4, 13, 14, 4, 7}));
  EXPECT_EQ(screen.settings.soundCard, 9);
  EXPECT_EQ(screen.text(4, 51, 17), "Gravis UltraSound");
}

// The bar opens on row 14, so Enter alone stores card 14 - 4 = 10. The bad number is replaced
// because the menu was confirmed; Esc would have kept it.
TEST(SettingsPanel, AMenuOpenedOnACardOffTheListStartsAtItsEnd) {
  using namespace keys;
  PlayerSettings start;
  start.soundCard = 200;  // as a damaged settings file may hold it
  PanelScreen screen({Enter, Enter, Esc}, start);
  std::vector<int> rows;
  screen.watch([&](int) { rows.push_back(panelBar(screen.console).row); });
  enterPanel(screen.console, screen.settings, screen.effects, screen.state);
  EXPECT_EQ(rows, (std::vector<int>{4, 14, 4}));
  EXPECT_EQ(screen.settings.soundCard, 10);
}

}  // namespace
}  // namespace zem
