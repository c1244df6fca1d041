/*
 * Draws the main screen on a scripted console and reads the cells back, comparing text, colours
 * and frame glyphs with positions written out by hand. Most checks start from one known set of
 * settings held in Drawn: a test changes a field, calls draw() and looks at the cells concerned.
 * The first test covers the ordinary screen, the others the bare frame, values at their limits and
 * the mark of the chosen player.
 */
#include "ui/main_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "testing/screen_reading.h"

namespace zem {
namespace {

using testing::attributeOf;
using testing::scriptedConsole;
using testing::textAt;

constexpr int kBlueBlank = 8 + 16 * 1;  // what clear leaves: dark grey on blue

// Chosen so that mistakes show: the switches alternate between 1 and 0 down the panel, so a value
// in its neighbour's row is noticed, and the DMA channel 0 and screen height 1 are the two values
// that read "Auto".
PlayerSettings knownSettings() {
  PlayerSettings s;
  s.soundCard = 5;
  s.port = 544;
  s.irq = 7;
  s.dma = 0;
  s.eightBitMode = 1;
  s.gusDmaDownload = 0;
  s.gusTimer = 1;
  s.player = 2;
  // Index 2 because player 2 is chosen; the panel shows the path of the chosen player.
  s.playerPath[2] = "C:\\ZEM\\ZEM32.EXE";
  s.samplingRate = 44;
  s.dmaBuffer = 4096;
  s.stereoPanning = 100;
  s.screenHeight = 1;
  s.defaultVolume = 64;
  s.effect = 3;
  // The value that the panel replaces by "(DOS Prompt)".
  s.dosCommand = '.';
  s.randomPlay = 1;
  s.qualityMode = 0;
  s.looping = 1;
  s.stereoPlay = 0;
  s.extendedTempos = 1;
  s.emsUsage = 0;
  return s;
}

EffectList knownEffects() {
  EffectList effects;
  // Thirteen letters for a field of seven, so the ordinary screen also shows the cut to "Reverbe".
  // The other names keep their defaults, which the edge cases for effects 11 and 12 rely on.
  effects.names[3] = "Reverberation";
  return effects;
}

// Everything one drawing needs, filled with the known values. Changes count only if made before
// draw(). The two memory figures add up to the 556356 expected on the screen.
struct Drawn {
  std::unique_ptr<Console> console = scriptedConsole();
  PlayerSettings settings = knownSettings();
  EffectList effects = knownEffects();
  uint32_t freeMemory = 500000;
  int32_t allowance = 56356;
  bool archiveMode = false;

  // The frame comes first because it clears the screen. The returned reference points into this
  // object, which must outlive its use.
  Console& draw() {
    drawFrame(*console);
    drawPanel(*console, settings, effects, freeMemory, allowance, archiveMode);
    return *console;
  }
};

// A piece of one row in one colour. The attribute is foreground + 16 * background: white on red is
// 15 + 16 * 4 = 79, and on black it is the foreground alone.
struct CellRun {
  int row, column;
  std::string text;
  int attribute;
};

TEST(MainScreen, ShowsEveryLabelValueAndHintInItsPlaceAndColour) {
  Drawn drawn;
  const Console& console = drawn.draw();
  // The banner is 26 characters long, so the 54 blanks from column 27 show that its red reaches
  // column 80. Row 40 is split into four runs because its slash, written over a blank, has another
  // colour than the T and U beside it. Blanks at the end of a text are compared too.
  const std::vector<CellRun> runs = {
      {1, 1, " Zemtone Shell version 2.1", 15 + 16 * 4},
      {1, 27, std::string(54, ' '), 15 + 16 * 4},
      {4, 51, "Sound Blaster 16", 15},
      {7, 51, "Port Address", 15},
      {7, 71, " 544 ", 14},
      {8, 51, "Interrupt", 15},
      {8, 71, " 7 ", 14},
      {9, 51, "DMA Channel", 15},
      {9, 71, " Auto", 14},
      {10, 51, "8-bit Mode", 15},
      {10, 72, "On ", 14},
      {11, 51, "GUS DMA Download", 15},
      {11, 72, "Off", 14},
      {12, 51, "GUS Timer", 15},
      {12, 72, "On ", 14},
      {15, 51, "Zemtone", 15},
      {16, 51, "Zemtone/32", 15},
      {16, 77, "\xfb", 12},
      {17, 51, "Voktone", 15},
      {18, 51, "Run:", 15},
      {18, 56, "C:\\ZEM\\ZEM32.EXE", 14},
      {21, 51, "Sampling Rate", 15},
      {21, 71, " 44 KHz", 14},
      {22, 51, "DMA Buffer", 15},
      {22, 71, " 4096 ", 14},
      {23, 51, "Stereo Panning", 15},
      {23, 71, " 100 ", 14},
      {24, 51, "Screen Height", 15},
      {24, 71, " Auto", 14},
      {25, 51, "Default Volume", 15},
      {25, 71, " 64 ", 14},
      {26, 51, "Effect", 15},
      {26, 72, "Reverbe", 14},
      {27, 51, "DOS:", 15},
      {27, 56, "(DOS Prompt)", 14},
      {30, 51, "Random Play", 15},
      {30, 72, "On ", 14},
      {31, 51, "Quality Mode", 15},
      {31, 72, "Off", 14},
      {32, 51, "Looping", 15},
      {32, 72, "On ", 14},
      {33, 51, "Stereo Play", 15},
      {33, 72, "Off", 14},
      {34, 51, "Extended Tempos", 15},
      {34, 72, "On ", 14},
      {35, 51, "EMS Usage", 15},
      {35, 72, "Off", 14},
      {38, 51, "Enter", 15},
      {38, 56, " change item/play song", 11},
      {39, 51, "Space", 15},
      {39, 56, " tag song", 11},
      {40, 51, "T", 15},
      {40, 52, "/", 11},
      {40, 53, "U", 15},
      {40, 54, " tag/untag all", 11},
      {41, 51, "N", 15},
      {41, 52, " new directory", 11},
      {42, 52, " song info", 11},
      {43, 52, " copy file(s)", 11},
      {44, 52, " delete file(s)", 11},
      {45, 51, "R", 15},
      {45, 52, " rename file(s)", 11},
      {46, 51, "O", 15},
      {46, 52, " DOS Shell", 11},
      {47, 51, "S", 15},
      {47, 52, " change sort (file\x1b\x1asong)", 11},
      {48, 51, "Esc", 15},
      {48, 54, " quit", 11},
      {48, 62, "556356", 15},
      {48, 68, " bytes free", 11},
  };
  for (const CellRun& run : runs) {
    const int length = static_cast<int>(run.text.size());
    SCOPED_TRACE(::testing::Message() << "row " << run.row << " column " << run.column);
    EXPECT_EQ(textAt(console, run.row, run.column, length), run.text);
    EXPECT_EQ(attributeOf(console, run.row, run.column, length), run.attribute);
  }
  // Player 2 is chosen, so the rows of players 1 and 3 must have no mark.
  EXPECT_EQ(console.cellCharacter(15, 77), ' ');
  EXPECT_EQ(console.cellCharacter(17, 77), ' ');
  // The last thing drawn is a switch value, so the panel leaves yellow on black.
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 0);
}

TEST(MainScreen, FrameHasEightBoxesOnABlueScreen) {
  auto console = scriptedConsole();
  drawFrame(*console);
  // The sizes are repeated here because the drawing code keeps its own table in an unnamed
  // namespace; a change to the layout has to be made in both.
  struct Box {
    int row, column, width, height;
  };
  const Box boxes[] = {{3, 2, 47, 42},  {45, 2, 47, 5},  {3, 50, 30, 3},  {6, 50, 30, 8},
                       {14, 50, 30, 6}, {20, 50, 30, 9}, {29, 50, 30, 8}, {37, 50, 30, 13}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(::testing::Message() << "box at " << b.row << "," << b.column);
    // The size includes the frame: the file list from row 3, column 2, 47 wide and 42 high, ends
    // in row 44, column 48.
    const int bottom = b.row + b.height - 1;
    const int right = b.column + b.width - 1;
    // Half-block glyphs: 220 along the top, 223 along the bottom, 221 down the left side and 222
    // down the right. The corners belong to the top and bottom edges, so the sides are read one
    // row further in.
    EXPECT_EQ(console->cellCharacter(b.row, b.column), 220);
    EXPECT_EQ(console->cellCharacter(b.row, right), 220);
    EXPECT_EQ(console->cellCharacter(bottom, b.column), 223);
    EXPECT_EQ(console->cellCharacter(bottom, right), 223);
    EXPECT_EQ(console->cellCharacter(bottom - 1, b.column), 221);
    EXPECT_EQ(console->cellCharacter(b.row + 1, right), 222);
  }
  // Rows 2 and 50 lie above and below the boxes.
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(console->cellAttribute(2, column), kBlueBlank) << column;
    EXPECT_EQ(console->cellAttribute(50, column), kBlueBlank) << column;
  }
  for (int row = 2; row <= 50; ++row) {
    // The columns left of, between and right of the boxes, which cover columns 2 to 48 and 50 to
    // 79. Row 1 is left out because the banner fills it.
    for (const int column : {1, 49, 80}) {
      EXPECT_EQ(console->cellCharacter(row, column), ' ') << row << "," << column;
      EXPECT_EQ(console->cellAttribute(row, column), kBlueBlank) << row << "," << column;
    }
  }
  EXPECT_EQ(console->rows(), 50);
  // White on black although the screen was cleared in dark grey on blue.
  EXPECT_EQ(console->foreground(), 15);
  EXPECT_EQ(console->background(), 0);
}

// One changed setting and the text it must produce at one place; `change` runs on a fresh Drawn
// before anything is drawn.
struct ValueCase {
  const char* name;
  std::function<void(Drawn&)> change;
  int row, column;
  std::string text;
};

TEST(MainScreen, ValuesAtTheirEdges) {
  // Both texts are longer than their fields and are captured by reference in the cases below, so
  // they have to live as long as the table.
  const std::string longPath = "C:\\PLAYERS\\ZEMTONE\\BIN\\ZEM32.EXE";
  const std::string longCommand = "COPY C:\\MODS\\*.MOD D:\\BACKUP\\MODS";
  // The \xde that ends some texts is glyph 222, the right side of the box in column 79: reading it
  // proves that a long value stopped in time. The rate 12345 fills columns 71 to 78 with " 12345
  // K", and the path uses 20 cells from column 56, followed by three blanks. Blanks after short
  // values show that nothing else stands there.
  const std::vector<ValueCase> cases = {
      {"port 0 is Auto", [](Drawn& d) { d.settings.port = 0; }, 7, 71, " Auto"},
      {"interrupt 0 is Auto", [](Drawn& d) { d.settings.irq = 0; }, 8, 71, " Auto"},
      {"rate 4", [](Drawn& d) { d.settings.samplingRate = 4; }, 21, 71, " 4 KHz "},
      {"rate 44", [](Drawn& d) { d.settings.samplingRate = 44; }, 21, 71, " 44 KHz "},
      {"screen height 50", [](Drawn& d) { d.settings.screenHeight = 50; }, 24, 71, " 50 "},
      {"no effects", [](Drawn& d) { d.settings.effect = 12; }, 26, 72, "----   "},
      {"effect Default", [](Drawn& d) { d.settings.effect = 11; }, 26, 72, "Default"},
      {"empty DOS command", [](Drawn& d) { d.settings.dosCommand = ""; }, 27, 55,
       std::string(24, ' ')},
      {"DOS command as typed", [](Drawn& d) { d.settings.dosCommand = "DIR /W"; }, 27, 56,
       "DIR /W "},
      {"swapper disabled", [](Drawn& d) { d.allowance = 0; }, 48, 62, "500000 bytes free"},
      {"archive mode", [](Drawn& d) { d.archiveMode = true; }, 48, 51,
       "Esc zoom out of archive     "},
      {"path cut at its field",
       [&](Drawn& d) { d.settings.playerPath[2] = longPath; }, 18, 56,
       longPath.substr(0, 20) + "   \xde"},
      {"DOS command cut at its field",
       [&](Drawn& d) { d.settings.dosCommand = longCommand; }, 27, 56,
       longCommand.substr(0, 23) + "\xde"},
      {"free memory too wide for its field",
       [](Drawn& d) { d.freeMemory = 4000000000u; }, 48, 62, "99999+ bytes free\xde"},
      {"corrupt rate stays inside the frame",
       [](Drawn& d) { d.settings.samplingRate = 12345; }, 21, 71, " 12345 K\xde"},
      {"unknown sound card", [](Drawn& d) { d.settings.soundCard = 11; }, 4, 51, "11 "},
      {"negative sound card", [](Drawn& d) { d.settings.soundCard = -1; }, 4, 51, "-1 "},
      {"unknown effect", [](Drawn& d) { d.settings.effect = 40; }, 26, 72, "40 "},
      {"unknown switch value", [](Drawn& d) { d.settings.looping = 2; }, 32, 72, "2  "},
      {"unknown player shows no path", [](Drawn& d) { d.settings.player = 7; }, 18, 56,
       std::string(20, ' ')},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so that no change carries over into the next.
    Drawn drawn;
    c.change(drawn);
    const Console& console = drawn.draw();
    EXPECT_EQ(textAt(console, c.row, c.column, static_cast<int>(c.text.size())), c.text);
  }
}

TEST(MainScreen, CheckMarkOnExactlyTheChosenPlayersRow) {
  // 0 and 4 lie just outside the valid players. For them 14 + player is 14 or 18, which none of
  // the rows read below equals, so all three must be blank.
  for (const int16_t player : {1, 2, 3, 0, 4}) {
    Drawn drawn;
    drawn.settings.player = player;
    const Console& console = drawn.draw();
    for (int row = 15; row <= 17; ++row) {
      const bool chosen = row == 14 + player;
      EXPECT_EQ(console.cellCharacter(row, 77), chosen ? 251 : ' ')
          << "player " << player << " row " << row;
    }
  }
}

}  // namespace
}  // namespace zem
