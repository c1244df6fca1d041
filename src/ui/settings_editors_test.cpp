/*
 * Runs the panel's line editors over scripted keys and checks three things after each: the setting
 * stored, the cells drawn for it, and the neighbouring cells that must stay as they were. A case
 * builds a fresh screen whose key list answers the editor's reads in order, then calls the editor
 * directly; the DOS command goes through the whole panel instead. What is visible only while an
 * editor waits is checked from a callback set before the edit, and findings needed afterwards are
 * carried out in local variables. Tests of editors that read no keys pass an empty list.
 */
#include "ui/settings_editors.h"

#include <gtest/gtest.h>

#include "console/primitives.h"
#include "ui/panel_test_fixture.h"
#include "ui/settings_panel.h"

namespace zem {
namespace {

using testing::operator+;
using testing::PanelScreen;
using testing::reply;

constexpr int kYellow = 14;
constexpr int kWhiteOnBlack = 15;

// Calls the editor without the panel's item loop, so the scripted keys hold replies alone, with no
// navigation before them and no Esc after.
void edit(PanelScreen& screen, int item) {
  editItem(screen.console, screen.settings, screen.effects, item);
}

struct NumberCase {
  const char* name;
  int item;
  // Replies in the order they are read: a refused one is followed by the one that replaces it.
  std::vector<Key> keys;
  int16_t stored;
  std::string shownFrom71;  // columns 71 to 78
  bool redo;                // "Redo from start" was shown on the way
};

// After "Redo from start" the key that takes the message away is the first of the new
// reply, for a number out of range as for no number at all.
TEST(SettingsEditors, HardwareNumbersTakeZeroToTheLargestByte) {
  // The refusals followed by 220 show that no key is lost: if the message swallowed the first
  // digit, 20 would remain, which is in range and would be stored without complaint.
  const std::vector<NumberCase> cases = {
      {"empty reply is Auto", 1, reply(""), 0, " Auto   ", false},
      {"0 is Auto", 2, reply("0"), 0, " Auto   ", false},
      {"220 stays as typed", 1, reply("220"), 220, " 220    ", false},
      {"255 fits", 3, reply("255"), 255, " 255    ", false},
      {"256 is asked again", 2, reply("256") + reply("7"), 7, " 7      ", true},
      {"-1 is asked again", 3, reply("-1") + reply("1"), 1, " 1      ", true},
      {"300 is asked again, whole", 1, reply("300") + reply("220"), 220, " 220    ", true},
      {"letters are asked again", 1, reply("abc") + reply("5"), 5, " 5      ", true},
      {"letters are asked again, whole", 3, reply("x") + reply("220"), 220, " 220    ", true},
      {"a long reply is cut at the field", 3, reply("9" + std::string(30, ' ')), 9,
       " 9      ", false},
      {"a long reply out of range is asked again", 2,
       reply("300" + std::string(30, ' ')) + reply("7"), 7, " 7      ", true},
      // A fault here runs out of keys, so this comes last.
      {"Enter after a refusal is Auto", 2, reply("256") + reply(""), 0, " Auto   ", true},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSettings start;
    // 544 lies above the largest byte and matches no expected result, so an editor that stored
    // nothing, or stored into another of the three fields, fails the check.
    start.port = start.irq = start.dma = 544;
    PanelScreen screen(c.keys, start);
    const int row = c.item + 6;
    // Beyond the field: the frame and the rows a long reply wraps onto.
    const auto aroundField = [&] {
      return saveRect(screen.console, row, 79, 2, 1) + saveRect(screen.console, row + 1, 1, 80, 4);
    };
    // Taken after the panel is drawn and before the edit, so the comparison at the end covers
    // whatever the typing and the "Redo from start" message did in between.
    const SavedRect around = aroundField();
    bool redo = false;
    screen.watch([&](int wait) {
      if (wait == 1) {
        EXPECT_EQ(screen.text(46, 3, 27), "Press Enter or 0 for `Auto'");
        EXPECT_EQ(screen.attribute(46, 3, 27), kWhiteOnBlack);
      }
      // Remembered across waits because the message is gone again by the time the editor returns;
      // the final screen could not show that it had appeared.
      redo = redo || screen.text(row, 66, 15) == "Redo from start";
    });
    edit(screen, c.item);
    EXPECT_EQ(c.item == 1 ? screen.settings.port
                          : c.item == 2 ? screen.settings.irq : screen.settings.dma,
              c.stored);
    // Column 71 lies just before the field, which is columns 72 to 78, so the leading blank in the
    // expected text is checked too.
    EXPECT_EQ(screen.text(row, 71, 8), c.shownFrom71);
    EXPECT_EQ(screen.attribute(row, 72, 6), kYellow);
    EXPECT_EQ(redo, c.redo);
    EXPECT_TRUE(aroundField() == around);
  }
}

// The hint's range is advice: 32001 is stored although it lies above it, and so is -5. Only what
// does not fit sixteen bits is asked again, as 32768 is, one past the largest value. An empty
// reply stores 0 but leaves the cells blank, since this editor does not write "Auto" for 0 as the
// hardware numbers do.
TEST(SettingsEditors, DmaBufferStoresAnySixteenBitReply) {
  const struct {
    std::vector<Key> keys;
    int16_t stored;
    std::string shown;
  } cases[] = {
      {reply("32001"), 32001, " 32001 "},
      {reply("-5"), -5, " -5    "},
      {reply("32768") + reply("4096"), 4096, " 4096  "},
      {reply(""), 0, "       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PanelScreen screen(c.keys);
    screen.watch([&](int wait) {
      if (wait == 1) {
        EXPECT_EQ(screen.text(46, 3, 20), "Valid range: 0-32000");
      }
    });
    edit(screen, 16);
    EXPECT_EQ(screen.settings.dmaBuffer, c.stored);
    EXPECT_EQ(screen.text(22, 71, 7), c.shown);
  }
}

// A switch at 1 or more goes down by one and a lower one becomes 1 minus itself, so 0 and 1 swap.
// Both starting values are tried for each item, with the setting and its row, item + 6, checked
// together.
TEST(SettingsEditors, SwitchesTurnOverAndShowTheirText) {
  using Field = int16_t PlayerSettings::*;
  const struct {
    int item;
    Field field;
  } switches[] = {
      {4, &PlayerSettings::eightBitMode},  {5, &PlayerSettings::gusDmaDownload},
      {6, &PlayerSettings::gusTimer},      {24, &PlayerSettings::randomPlay},
      {25, &PlayerSettings::qualityMode},  {26, &PlayerSettings::looping},
      {27, &PlayerSettings::stereoPlay},   {28, &PlayerSettings::extendedTempos},
      {29, &PlayerSettings::emsUsage},
  };
  for (const auto& s : switches) {
    for (const int16_t from : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "item " << s.item << " from " << from);
      PlayerSettings start;
      start.*s.field = from;
      // The key list is empty because a switch turns over at once, without waiting for a key.
      PanelScreen screen({}, start);
      edit(screen, s.item);
      EXPECT_EQ(screen.settings.*s.field, 1 - from);
      EXPECT_EQ(screen.text(s.item + 6, 72, 6), from == 0 ? "On    " : "Off   ");
      EXPECT_EQ(screen.attribute(s.item + 6, 72, 3), kYellow);
    }
  }
}

TEST(SettingsEditors, PlayerChoiceMovesTheCheckMarkAndShowsThatPath) {
  PlayerSettings start;
  start.player = 1;
  // At 22 characters this path is longer than the 20 cells checked below, so the blanks after
  // "ZEM32.EXE" prove that the old text was wiped before the new path was written.
  start.playerPath[1] = "C:\\A\\LONG\\PATH\\ZEM.EXE";
  PanelScreen screen({}, start);
  edit(screen, 10);
  // Item 10 is player 10 - 8 = 2, whose check mark belongs on row 14 + 2 = 16; the mark of player
  // 1 on row 15 has to go.
  EXPECT_EQ(screen.settings.player, 2);
  EXPECT_EQ(screen.console.cellCharacter(15, 77), ' ');
  EXPECT_EQ(screen.console.cellCharacter(16, 77), 251);
  EXPECT_EQ(screen.attribute(16, 77), 12);
  EXPECT_EQ(screen.text(18, 56, 20), "ZEM32.EXE           ");
  // Continues on the same screen, so the mark to be removed is the one the previous edit drew.
  edit(screen, 11);
  EXPECT_EQ(screen.settings.player, 3);
  EXPECT_EQ(screen.console.cellCharacter(16, 77), ' ');
  EXPECT_EQ(screen.console.cellCharacter(17, 77), 251);
  EXPECT_EQ(screen.text(18, 56, 20), "VOK.EXE             ");
  EXPECT_EQ(screen.attribute(18, 56, 20), kYellow);
}

// A refused path keeps the old one until a path that can be kept is typed; one longer
// than the line input holds was once kept cut at 255 characters.
TEST(SettingsEditors, RunChangesOnlyTheChosenPlayersPath) {
  const std::string longPath = "C:\\PLAYERS\\TRACKERS\\ZEMTONE32\\ZEM32.EXE";  // 38
  const std::string longest = "C:\\" + std::string(248, 'P') + ".EXE";  // 255
  const std::string quoteRefused = "Program paths cannot hold a double quote.";
  const std::string lengthRefused = "Program paths cannot be longer than 255 characters.";
  const struct {
    const char* name;
    std::vector<Key> keys;
    std::string stored, shown;
    std::string refusal;  // the message shown on the way, if any
  } cases[] = {
      {"a short path", reply("D:\\Z32.EXE"), "D:\\Z32.EXE", "D:\\Z32.EXE          ", ""},
      {"a long path is kept whole", reply(longPath), longPath, longPath.substr(0, 20), ""},
      {"an empty path", reply(""), "", std::string(20, ' '), ""},
      {"a double quote is refused", reply("A\"B.EXE") + reply("A,B.EXE"), "A,B.EXE",
       "A,B.EXE             ", quoteRefused},
      {"255 characters are kept whole", reply(longest), longest, longest.substr(0, 20), ""},
      {"256 characters are refused", reply(longest + "X") + reply("Z.EXE"), "Z.EXE", "Z.EXE               ",
       lengthRefused},
      {"far more are refused", reply(std::string(400, 'P')) + reply(longPath), longPath, longPath.substr(0, 20),
       lengthRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSettings start;
    start.player = 2;
    PanelScreen screen(c.keys, start);
    // Beyond the field and the value cells the editor blanks: the frame and three rows.
    const auto aroundField = [&] {
      return saveRect(screen.console, 18, 78, 3, 1) + saveRect(screen.console, 19, 1, 80, 3);
    };
    const SavedRect around = aroundField();
    std::string refusal;
    // A refusal is written before the path is asked for again, so it is on the screen during the
    // waits of the second reply. The setting is assigned only once a path is accepted, hence the
    // old value at those waits.
    screen.watch([&](int) {
      for (const std::string& message : {quoteRefused, lengthRefused}) {
        if (screen.text(46, 3, int(message.size())) != message) continue;
        refusal = message;
        EXPECT_EQ(screen.settings.playerPath[2], "ZEM32.EXE") << "the old path while refused";
      }
    });
    edit(screen, 12);
    EXPECT_EQ(screen.settings.playerPath[2], c.stored);
    EXPECT_EQ(screen.settings.playerPath[1], "ZEM.EXE");
    EXPECT_EQ(screen.settings.playerPath[3], "VOK.EXE");
    EXPECT_EQ(screen.text(18, 56, 20), c.shown);
    EXPECT_TRUE(aroundField() == around);
    // An empty expected refusal also demands that neither message was seen at any wait.
    EXPECT_EQ(refusal, c.refusal);
  }
}

// Runs through enterPanel because the editor stores "." as typed and it is the item loop that
// draws "(DOS Prompt)" over it.
TEST(SettingsEditors, DosCommandKeepsTheReplyAndShowsThePromptForADot) {
  using namespace keys;
  const std::string longCommand = "COPY C:\\MUSIC\\*.MOD D:\\BACKUP\\";  // 30
  const struct {
    std::vector<Key> typed;
    std::string stored, shown;
  } cases[] = {
      {reply("."), ".", "(DOS Prompt)           "},
      {reply(""), "", std::string(23, ' ')},
      {reply(longCommand), longCommand, longCommand.substr(0, 23)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerSettings start;
    start.dosCommand = "OLD COMMAND";
    // To "DOS:" by Tab, Tab, Tab and six Downs; edit; look; quit.
    PanelScreen screen(std::vector<Key>{Tab, Tab, Tab, Down, Down, Down, Down, Down, Down,
                                        Enter} +
                           c.typed + std::vector<Key>{Esc},
                       start);
    int afterEdit = 0;
    screen.watch([&](int wait) {
      // Three Tabs, six Downs and Enter use up waits 1 to 10, so wait 11 is the editor asking for
      // the first key of the reply, with the old command already blanked.
      if (wait == 11) {
        EXPECT_EQ(screen.text(46, 3, 25), "Enter `.' for DOS Prompt.");
        EXPECT_EQ(screen.text(27, 56, 23), std::string(23, ' '));
      }
      // The wait for the closing Esc: "." and Enter are two keys, taken at waits 11 and 12, so the
      // result is looked at on wait 13.
      if (wait == 11 + int(c.typed.size())) {
        afterEdit = wait;
        EXPECT_EQ(screen.text(27, 56, 23), c.shown);
        EXPECT_EQ(screen.attribute(27, 56, 23), kYellow);
        EXPECT_EQ(testing::panelBar(screen.console).row, 27);
        EXPECT_EQ(screen.text(46, 3, 41), std::string(41, ' '));
      }
    });
    enterPanel(screen.console, screen.settings, screen.effects, screen.state);
    // Without this the test would pass unnoticed if the panel ended before reaching the wait that
    // holds the checks.
    EXPECT_NE(afterEdit, 0);
    EXPECT_EQ(screen.settings.dosCommand, c.stored);
    // The field ends at column 78, so this frame cell would be the first one overwritten if the
    // 30-character command were not cut to 23.
    EXPECT_EQ(screen.console.cellCharacter(27, 79), 222);
  }
}

TEST(SettingsEditors, ScreenHeightCyclesThroughAutoAndTheThreeHeights) {
  PlayerSettings start;
  start.screenHeight = 1;
  PanelScreen screen({}, start);
  // The order matters: each height is reached from the one before on the same screen, starting at
  // 1, which is shown as "Auto".
  for (const auto& [height, shown] : std::vector<std::pair<int, std::string>>{
           {25, " 25    "}, {43, " 43    "}, {50, " 50    "}, {1, " Auto  "}}) {
    edit(screen, 18);
    EXPECT_EQ(screen.settings.screenHeight, height);
    EXPECT_EQ(screen.text(24, 71, 7), shown);
  }
  // A height outside the cycle has no successor and is kept, so the key does not replace a value
  // such as 30.
  screen.settings.screenHeight = 30;
  edit(screen, 18);
  EXPECT_EQ(screen.settings.screenHeight, 30);
}

// Names entries 1 and 2 and leaves entry 3 without a name, which gives the menu test an empty row
// to choose.
EffectList namedEffects() {
  EffectList effects;
  effects.names[1] = "Big Hall";
  effects.names[2] = "Room";
  return effects;
}

// Entry n stands on row 24 + n, so "Default", entry 11, is on row 35. The bar stops at both ends:
// from entry 0 the twelfth Down changes nothing, and from entry 2 neither does the third Up. The
// value line shows seven cells, which makes "Big Hall" read "Big Hal".
TEST(SettingsEditors, EffectMenuOffersNoneTheNamesAndDefault) {
  using namespace keys;
  const struct {
    const char* name;
    int16_t start;
    std::vector<Key> keys;
    int16_t stored;
    std::string shown;
  } cases[] = {
      {"Esc leaves the old effect", 1, {Down, Esc}, 1, "Big Hal"},
      {"Default is entry 11", 0, std::vector<Key>(12, Down) + std::vector<Key>{Enter}, 11,
       "Default"},
      {"an empty row can be chosen", 2, {Down, Enter}, 3, "       "},
      {"None", 2, {Up, Up, Up, Enter}, 0, "None   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSettings start;
    start.effect = c.start;
    PanelScreen screen(c.keys, start, namedEffects());
    const SavedRect before = saveRect(screen.console, 20, 50, 30, 17);
    std::vector<int> rows;
    screen.watch([&](int wait) {
      rows.push_back(testing::panelBar(screen.console).row);
      EXPECT_EQ(testing::panelBar(screen.console).cells, 28);
      if (wait > 1) return;
      EXPECT_EQ(screen.text(23, 50, 30), std::string(30, '\xdc'));
      EXPECT_EQ(screen.text(36, 50, 30), std::string(30, '\xdf'));
      // The background colour is the attribute divided by 16, and 1 is blue: the strip above the
      // box.
      for (int row = 20; row <= 22; ++row) EXPECT_EQ(screen.attribute(row, 50, 30) / 16, 1);
      EXPECT_EQ(screen.text(24, 51, 4), "None");
      EXPECT_EQ(screen.text(25, 51, 8), "Big Hall");
      EXPECT_EQ(screen.text(35, 51, 7), "Default");
      EXPECT_EQ(screen.text(34, 51, 27), std::string(27, ' '));
      EXPECT_EQ(screen.attribute(19, 50), 9 + 16);  // the players box is not covered
    });
    edit(screen, 20);
    EXPECT_EQ(rows.front(), 24 + c.start);
    // One wait for each key means the menu closed on the last key, neither earlier nor with keys
    // left over.
    EXPECT_EQ(rows.size(), c.keys.size());
    EXPECT_EQ(screen.settings.effect, c.stored);
    EXPECT_EQ(screen.text(26, 72, 7), c.shown);
    EXPECT_EQ(screen.attribute(26, 72, 7), kYellow);
    const SavedRect after = saveRect(screen.console, 20, 50, 30, 17);
    for (int row = 20; row <= 36; ++row) {
      // Row 26 holds the effect's own value, which is drawn anew after the menu closes and may
      // differ from before.
      if (row == 26) continue;
      // A saved cell takes two bytes, so a row of 30 cells is 60 bytes and row 21 starts at byte
      // 60.
      const size_t from = size_t(2 * 30 * (row - 20));
      EXPECT_EQ(after.substr(from, 60), before.substr(from, 60)) << "row " << row;
    }
  }
}

// A name longer than the box once ran over its frame onto the file list, where it stayed
// when the menu closed.
TEST(SettingsEditors, EffectMenuCutsALongNameAtItsBox) {
  EffectList effects = namedEffects();
  effects.names[1] = std::string(37, 'L') + "!";  // 38
  PanelScreen screen({keys::Esc}, PlayerSettings{}, effects);
  // The whole screen is saved from row 1, column 1, so a cell starts at byte 2 * (80 * (row - 1) +
  // column - 1). Row 25, column 80 is therefore at 2 * (24 * 80 + 79), and row 26 begins at 2 * 25
  // * 80.
  const SavedRect before = saveRect(screen.console, 1, 1, 80, screen.console.rows());
  screen.watch([&](int) {
    EXPECT_EQ(screen.text(25, 51, 28), std::string(28, 'L'));
    // Row 24 holds the short "None", which cannot reach the frame, so its edge cell serves as the
    // pattern for the long name's row.
    EXPECT_EQ(screen.console.cellCharacter(25, 79), screen.console.cellCharacter(24, 79)) << "the box's edge";
    EXPECT_EQ(saveRect(screen.console, 25, 80, 1, 1), before.substr(2 * (24 * 80 + 79), 2));
    EXPECT_EQ(saveRect(screen.console, 26, 1, 49, 1), before.substr(2 * 25 * 80, 2 * 49)) << "the file list";
  });
  edit(screen, 20);
  // Esc keeps the effect, so its value is drawn again as it was: every cell is back.
  const SavedRect after = saveRect(screen.console, 1, 1, 80, screen.console.rows());
  for (int row = 1; row <= screen.console.rows(); ++row) {
    const size_t from = size_t(2 * 80 * (row - 1));
    EXPECT_EQ(after.substr(from, 160), before.substr(from, 160)) << "row " << row;
  }
}

TEST(SettingsEditors, EffectWithoutEffectsOnlyBeeps) {
  PlayerSettings start;
  start.effect = kEffectUnavailable;
  PanelScreen screen({}, start);  // no keys: waiting for one would throw
  edit(screen, 20);
  EXPECT_EQ(screen.backend->beeps, 1);
  EXPECT_EQ(screen.settings.effect, 12);
  // The value cells were blanked as the editor opened, so the dashes show that the value is drawn
  // again even when no menu appears.
  EXPECT_EQ(screen.text(26, 72, 7), "----   ");
}

}  // namespace
}  // namespace zem
