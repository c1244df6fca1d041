/*
 * Drives the sliders through editItem, with item 15 for the sampling rate, 17 for stereo panning
 * and 19 for the default volume. The screen is examined at each wait, before that key is handled,
 * so wait 1 shows the slider as first drawn and the last wait shows the value that Enter is about
 * to store. Some tests compare rows cell by cell; the others run tables of limits, odd stored
 * values and the stereo rule. A script must end with Enter, the one key that leaves a slider.
 */
#include "ui/sliders.h"

#include <gtest/gtest.h>

#include "ui/panel_test_fixture.h"
#include "ui/settings_editors.h"

namespace zem {
namespace {

using testing::PanelScreen;

// 15 + 16 * 7. The rate and volume tracks get it when toggleHighlight turns white on black around;
// the panning track is painted in these colours directly.
constexpr int kHighlight = 127;    // white on light grey
// Seen from the second wait on: a redraw after a key does not bring back the highlight of the
// first drawing, so the two values tell the drawings apart.
constexpr int kTrack = 16 * 7;     // black on light grey, as the track is drawn again
constexpr int kBrightWhiteOnBlack = 15;
constexpr int kMarker = 15 + 16 * 3;  // white on cyan
constexpr int kYellowOnBlack = 14;

std::string blanks(int count) { return std::string(size_t(count), ' '); }

// Counts full blocks (219 is 0xdb) from column 3 up to the first other cell. A full volume bar of
// 32 cells still ends, because column 35 holds a blank.
int barCells(const Console& console) {
  int cells = 0;
  while (console.cellCharacter(47, 3 + cells) == 219) ++cells;
  return cells;
}

// Runs panel item `item` over `keys`, calling `look` at each wait with the wait's number.
PlayerSettings slide(int item, PlayerSettings start, std::vector<Key> keys,
                     const std::function<void(PanelScreen&, int)>& look = {}) {
  PanelScreen screen(keys, start);
  if (look) screen.watch([&](int wait) { look(screen, wait); });
  editItem(screen.console, screen.settings, screen.effects, item);
  // Enter has to be the last key in the script; a slider that closed earlier would leave keys
  // unread and the count short.
  EXPECT_EQ(screen.waits, int(keys.size())) << "every key is read";
  // 41 cells is the rate track, the widest of the three, so three rows of it (123 cells) take in
  // the other sliders too.
  EXPECT_EQ(screen.text(46, 3, 41) + screen.text(47, 3, 41) + screen.text(48, 3, 41),
            blanks(123))
      << "the message area is cleared";
  return screen.settings;
}

// Card 5 is outside the stereo rule, so tests that leave the card out can use rates above 22 KHz
// without Stereo Play changing.
PlayerSettings withRate(int rate, int card = 5) {
  PlayerSettings s;
  s.samplingRate = int16_t(rate);
  s.soundCard = int16_t(card);
  return s;
}

TEST(Sliders, SamplingRateSliderIsDrawnCellForCell) {
  using namespace keys;
  slide(15, withRate(21), {Right, Enter}, [](PanelScreen& screen, int wait) {
    if (wait == 1) {
      const std::string bracket = "\xc3\xc4\xc4\xc4 Mono (8-bit) \xc4\xc4\xc4\xb4";
      // The hint takes columns 3 to 9 and the 12 blanks 10 to 21, which puts the bracket's left
      // end in column 22 and its right end in column 43, the end of the track.
      EXPECT_EQ(screen.text(46, 3, 41), "\x1b\x1a keys" + blanks(12) + bracket);
      EXPECT_EQ(screen.attribute(46, 3, 2), kBrightWhiteOnBlack);
      EXPECT_EQ(screen.attribute(46, 5, 5), 11);
      EXPECT_EQ(screen.attribute(46, 10, 17), 12);
      EXPECT_EQ(screen.attribute(46, 27, 12), kBrightWhiteOnBlack);
      EXPECT_EQ(screen.attribute(46, 39, 5), 12);
      // Rate 21 gives 21 - 3 = 18 cells, columns 3 to 20; the other 23 cells of the track stay
      // blank but are highlighted as well.
      EXPECT_EQ(screen.text(47, 3, 41), std::string(18, '\xdb') + blanks(23));
      EXPECT_EQ(screen.attribute(47, 3, 41), kHighlight);
      EXPECT_EQ(screen.text(48, 3, 41), "Min" + blanks(16) + " 21 " + blanks(15) + "Max");
      EXPECT_EQ(screen.attribute(48, 22, 4), kYellowOnBlack);
      EXPECT_EQ(screen.attribute(48, 41, 3), kBrightWhiteOnBlack);
    } else {
      EXPECT_EQ(screen.text(47, 3, 41), std::string(19, '\xdb') + blanks(22));
      EXPECT_EQ(screen.attribute(47, 3, 19), kBrightWhiteOnBlack);
      EXPECT_EQ(screen.attribute(47, 22, 22), kTrack);
      EXPECT_EQ(screen.text(48, 22, 4), " 22 ");
    }
  });
}

TEST(Sliders, SamplingRateStaysWithinFourToFortyFour) {
  using namespace keys;
  const struct {
    int start;
    std::vector<Key> keys;
    int stored;
    std::string panel;  // row 21 from column 71
  } cases[] = {
      {4, {Left, Enter}, 4, " 4 KHz "},
      {44, {Right, Enter}, 44, " 44 KHz"},
      {30, {Left, Left, Left, Enter}, 27, " 27 KHz"},
      {21, {Esc, Key::plain('x'), Up, Enter}, 21, " 21 KHz"},  // only Enter leaves
      {200, {Enter}, 44, " 44 KHz"},  // as a damaged file may hold it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    PanelScreen screen(c.keys, withRate(c.start));
    std::vector<int> bars;
    screen.watch([&](int) { bars.push_back(barCells(screen.console)); });
    editItem(screen.console, screen.settings, screen.effects, 15);
    EXPECT_EQ(screen.settings.samplingRate, c.stored);
    // The last wait comes after the final move, so the bar already fits the stored rate: 30 less
    // three steps is 27, and 27 - 3 = 24 cells.
    EXPECT_EQ(bars.back(), c.stored - 3);
    EXPECT_EQ(screen.waits, int(c.keys.size()));
    EXPECT_EQ(screen.text(21, 71, 7), c.panel);
    EXPECT_EQ(screen.attribute(21, 71, 7), kYellowOnBlack);
  }
}

// The rule looks at the confirmed rate, not the one the slider opened with: 22 moved up to 23
// turns stereo off, 23 moved down to 22 leaves it on. The slider never writes a 1, so the cases
// that expect 1 rest on the default settings having stereo on.
TEST(Sliders, RatesAbove22KHzSwitchStereoOffOnTheFirstFourCards) {
  using namespace keys;
  const struct {
    int card, rate;
    std::vector<Key> keys;
    int stereoPlay;
  } cases[] = {
      {2, 22, {Right, Enter}, 0},  // Sound Blaster Pro at 23 KHz
      {3, 44, {Enter}, 0},
      {0, 23, {Enter}, 0},
      {4, 44, {Enter}, 1},          // Pro Audio Spectrum 16
      {5, 44, {Enter}, 1},          // Sound Blaster 16
      {1, 22, {Enter}, 1},          // Sound Blaster at 22 KHz
      {1, 23, {Left, Enter}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "card " << c.card << " rate " << c.rate);
    PanelScreen screen(c.keys, withRate(c.rate, c.card));
    editItem(screen.console, screen.settings, screen.effects, 15);
    EXPECT_EQ(screen.settings.stereoPlay, c.stereoPlay);
    EXPECT_EQ(screen.text(33, 72, 3), c.stereoPlay == 0 ? "Off" : "On ");
    EXPECT_EQ(screen.attribute(33, 72, 3), kYellowOnBlack);
  }
}

PlayerSettings withPanning(int panning) {
  PlayerSettings s;
  s.stereoPanning = int16_t(panning);
  return s;
}

// Columns 3 to 36 of the track row with the markers in place.
std::string trackWithMarkers(int open, int close) {
  // Index 0 is column 3, so both columns must lie within 3 to 36. Either marker may be the left
  // one, as they change places at surround.
  std::string track = blanks(34);
  track[size_t(open - 3)] = '(';
  track[size_t(close - 3)] = ')';
  return track;
}

TEST(Sliders, StereoPanningGoesToSurroundAndBack) {
  using namespace keys;
  // The second Left finds the value at its lower limit, -4, and does not move it; wait 3 must
  // therefore look just like wait 2.
  const PlayerSettings stored =
      slide(17, withPanning(0), {Left, Left, Enter}, [](PanelScreen& screen, int wait) {
        if (wait == 1) {
          EXPECT_EQ(screen.text(47, 3, 34), trackWithMarkers(20, 19));
          EXPECT_EQ(screen.attribute(47, 3, 16), kHighlight);
          EXPECT_EQ(screen.attribute(47, 19, 2), kMarker);
          EXPECT_EQ(screen.attribute(47, 21, 16), kHighlight);
          EXPECT_EQ(screen.text(46, 3, 7), "\x1b\x1a keys");
          EXPECT_EQ(screen.text(48, 3, 34), "Left" + blanks(11) + " 0 " + blanks(11) + "Right");
          EXPECT_EQ(screen.attribute(48, 32, 5), kBrightWhiteOnBlack);
          return;
        }
        // Surround, also after Left on it: the markers together, "Sur" as the value.
        EXPECT_EQ(screen.text(47, 3, 34), trackWithMarkers(19, 20));
        EXPECT_EQ(screen.attribute(47, 3, 16), kTrack);
        EXPECT_EQ(screen.attribute(47, 19, 2), kMarker);
        EXPECT_EQ(screen.text(48, 18, 3), "Sur");
        EXPECT_EQ(screen.attribute(48, 18, 3), kYellowOnBlack);
      });
  EXPECT_EQ(stored.stereoPanning, 100);

  // Opens again on the stored 100. Surround has to be recognised before the value is limited to
  // 64, or the slider would open at the widest setting. The panel itself shows the number 100, not
  // "Sur".
  PanelScreen screen({Enter}, stored);
  screen.watch([&](int) {
    EXPECT_EQ(screen.text(47, 3, 34), trackWithMarkers(19, 20));
    EXPECT_EQ(screen.text(48, 18, 3), "Sur");
  });
  editItem(screen.console, screen.settings, screen.effects, 17);
  EXPECT_EQ(screen.settings.stereoPanning, 100);
  EXPECT_EQ(screen.text(23, 71, 6), " 100  ");
  EXPECT_EQ(screen.attribute(23, 72, 3), kYellowOnBlack);
}

// The markers follow from the value divided by 4: 64 gives 16, so columns 20 + 16 = 36 and 19 - 16
// = 3, the two ends of the track. 37 is first brought down to 36, which gives 9 and columns 29 and
// 10.
TEST(Sliders, StereoPanningStopsAtTheWidestAndOpensOnAStep) {
  using namespace keys;
  const struct {
    int stored;  // as read from the file
    std::vector<Key> keys;
    int open, close;  // the markers at the last wait
    int result;
    std::string panel;
  } cases[] = {
      {64, {Right, Enter}, 36, 3, 64, " 64 "},
      {60, {Right, Right, Enter}, 36, 3, 64, " 64 "},
      {8, {Left, Enter}, 21, 18, 4, " 4  "},
      {37, {Enter}, 29, 10, 36, " 36 "},
      {65, {Enter}, 36, 3, 64, " 64 "},
      {200, {Enter}, 36, 3, 64, " 64 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PanelScreen screen(c.keys, withPanning(c.stored));
    std::string track;
    // Overwritten at each wait, so what remains is the track as it stood when Enter was read.
    screen.watch([&](int) { track = screen.text(47, 3, 34); });
    editItem(screen.console, screen.settings, screen.effects, 17);
    EXPECT_EQ(track, trackWithMarkers(c.open, c.close));
    EXPECT_EQ(screen.settings.stereoPanning, c.result);
    EXPECT_EQ(screen.text(23, 71, 4), c.panel);
  }
  EXPECT_EQ(panningStartValue(100), -4);
  EXPECT_EQ(panningStartValue(3), 0);
}

PlayerSettings withVolume(int volume) {
  PlayerSettings s;
  s.defaultVolume = int16_t(volume);
  return s;
}

// Two volume steps share a cell, so going from 64 to 63 changes the number but not the bar's
// length: (63 + 1) / 2 is still 32. That the track was redrawn shows in its attribute alone.
TEST(Sliders, DefaultVolumeSliderIsDrawnCellForCell) {
  using namespace keys;
  slide(19, withVolume(64), {Left, Enter}, [](PanelScreen& screen, int wait) {
    // Holds at both waits, since a redraw covers just the 32 track cells in columns 3 to 34 and
    // the hint starts behind them.
    EXPECT_EQ(screen.text(47, 35, 8), " \x1b\x1a keys");
    EXPECT_EQ(screen.attribute(47, 36, 2), kBrightWhiteOnBlack);
    EXPECT_EQ(screen.attribute(47, 38, 5), 11);
    if (wait == 1) {
      EXPECT_EQ(screen.text(47, 3, 32), std::string(32, '\xdb'));
      EXPECT_EQ(screen.attribute(47, 3, 32), kHighlight);
      EXPECT_EQ(screen.text(48, 3, 32), "Min" + blanks(12) + " 64 " + blanks(10) + "Max");
      EXPECT_EQ(screen.attribute(48, 18, 4), kYellowOnBlack);
    } else {
      EXPECT_EQ(screen.text(47, 3, 32), std::string(32, '\xdb'));  // 63 still fills 32
      EXPECT_EQ(screen.attribute(47, 3, 32), kBrightWhiteOnBlack);
      EXPECT_EQ(screen.text(48, 18, 4), " 63 ");
    }
  });
}

// The halves are rounded up, so volume 1 still has one cell: (1 + 1) / 2 = 1, and 2 gives the
// same. From 3 to 2 the bar shrinks from two cells to one.
TEST(Sliders, DefaultVolumeBarAndLimits) {
  using namespace keys;
  const struct {
    int start;
    std::vector<Key> keys;
    int stored, barAtLastWait;
  } cases[] = {
      {1, {Left, Enter}, 1, 1},
      {2, {Enter}, 2, 1},
      {3, {Left, Enter}, 2, 1},
      {64, {Right, Enter}, 64, 32},
      {0, {Enter}, 1, 1},  // as a damaged file may hold it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    PanelScreen screen(c.keys, withVolume(c.start));
    std::vector<int> bars;
    screen.watch([&](int) { bars.push_back(barCells(screen.console)); });
    editItem(screen.console, screen.settings, screen.effects, 19);
    EXPECT_EQ(screen.settings.defaultVolume, c.stored);
    EXPECT_EQ(bars.back(), c.barAtLastWait);
    // A bar that shrank without the track being cleared first would leave a block in this cell.
    EXPECT_EQ(screen.console.cellCharacter(47, 3 + c.barAtLastWait), ' ');
    const std::string stored = std::to_string(c.stored);
    const std::string shown = " " + stored + " ";
    EXPECT_EQ(screen.text(25, 71, int(shown.size())), shown);
  }
}

}  // namespace
}  // namespace zem
