// Draws the main screen: banner and boxes first (the catalogue may be read into the
// message area in between), then the right-hand column of labels, values and key hints.
#include "ui/main_screen.h"

#include <array>
#include <string_view>

#include "config/tables.h"
#include "console/primitives.h"

namespace zem {

namespace {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kDarkGrey = 8;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

// First column inside the right-hand boxes, whose frames stand in columns 50 and 79; text may use
// columns 51 to 78.
constexpr int kPanelColumn = 51;
constexpr int kNumberColumn = 71;  // sign position of a number value
constexpr int kTextColumn = 72;    // switches and the effect name
constexpr int kPathColumn = 56;    // "Run:" and "DOS:" values
constexpr int kFreeMemoryColumn = 62;
constexpr int kFreeMemoryFigureCells = 6;  // with " bytes free", 17 cells up to the frame

// Position of the top left corner and outer size, frame included: a box ends at row + height - 1
// and column + width - 1.
struct Box {
  int row, column, width, height;
};

// The boxes of each column stand edge to edge: on the right, rows 3 to 5, 6 to 13, 14 to 19, 20 to
// 28, 29 to 36 and 37 to 49. A change to one height moves every box below it, and the rows in the
// tables and writers further down with them.
constexpr std::array<Box, 8> kBoxes = {{
    {3, 2, 47, 42},   // file list, 40 entries
    {45, 2, 47, 5},   // message area
    {3, 50, 30, 3},   // sound card
    {6, 50, 30, 8},   // port, interrupt, DMA and three switches
    {14, 50, 30, 6},  // the three players and the program path
    {20, 50, 30, 9},  // sampling rate to DOS command
    {29, 50, 30, 8},  // six on/off switches
    {37, 50, 30, 13}, // key hints and free memory
}};

struct Label {
  int row;
  std::string_view text;
};

// The rows must agree with those that drawValues and the show functions use for the values. The
// array size must equal the number of entries: a spare element would be zeroed and send an empty
// text to row 0.
constexpr std::array<Label, 23> kLabels = {{
    {7, "Port Address"},
    {8, "Interrupt"},
    {9, "DMA Channel"},
    {10, "8-bit Mode"},
    {11, "GUS DMA Download"},
    {12, "GUS Timer"},
    {15, "Zemtone"},     // player 1
    {16, "Zemtone/32"},  // player 2
    {17, "Voktone"},     // player 3
    {18, "Run:"},
    {21, "Sampling Rate"},
    {22, "DMA Buffer"},
    {23, "Stereo Panning"},
    {24, "Screen Height"},
    {25, "Default Volume"},
    {26, "Effect"},
    {27, "DOS:"},
    // rows 28 and 29 are box edges
    {30, "Random Play"},
    {31, "Quality Mode"},
    {32, "Looping"},
    {33, "Stereo Play"},
    {34, "Extended Tempos"},
    {35, "EMS Usage"},
}};

struct KeyHint {
  int row;
  std::string_view key;          // white
  std::string_view description;  // light cyan
};

constexpr std::array<KeyHint, 11> kKeyHints = {{
    {38, "Enter", " change item/play song"},
    {39, "Space", " tag song"},
    {40, "T U", " tag/untag all"},  // the blank becomes a cyan "/" afterwards
    {41, "N", " new directory"},
    {42, "I", " song info"},
    {43, "C", " copy file(s)"},
    {44, "D", " delete file(s)"},
    {45, "R", " rename file(s)"},
    {46, "O", " DOS Shell"},
    {47, "S", " change sort (file\x1b\x1asong)"},  // glyphs 27 and 26: arrows
    {48, "Esc", " quit"},
}};

// writeNumber's form as text, for values that must be cut to their field.
std::string printForm(int16_t value) {
  // Widened to int before the sign is turned, because 32768 does not fit in 16 bits: -32768 gives
  // "-32768 ", and 44 gives " 44 ".
  const int magnitude = value < 0 ? -static_cast<int>(value) : value;
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(magnitude);
  return text += ' ';
}

void writeAt(Console& console, int row, int column, std::string_view text) {
  console.moveTo(row, column);
  console.write(text);
}

// Cuts but does not pad: cells after a shorter text keep what they showed.
void writeCut(Console& console, int row, int column, std::string_view text, size_t cells) {
  writeAt(console, row, column, text.substr(0, cells));
}

void drawBanner(Console& console) {
  console.setColours(kWhite, kRed);
  writeAt(console, 1, 1, bannerText());
}

void drawLabels(Console& console, const PlayerSettings& settings) {
  console.setColours(kWhite, kBlack);
  // The card's name serves as the label of its own box in row 4, which is why kLabels has no entry
  // for that row.
  showSoundCardName(console, settings.soundCard);
  console.setColours(kWhite, kBlack);
  for (const Label& label : kLabels) writeAt(console, label.row, kPanelColumn, label.text);
}

// Sets the foreground alone and so relies on the black background left by drawLabels. The
// description has no position of its own: it continues where the key's text ended.
void drawKeyHints(Console& console) {
  for (const KeyHint& hint : kKeyHints) {
    console.setForeground(kWhite);
    writeAt(console, hint.row, kPanelColumn, hint.key);
    console.setForeground(kLightCyan);
    console.write(hint.description);
  }
  // Must follow the loop, which writes a blank into this cell.
  writeAt(console, 40, 52, "/");  // still light cyan: "T/U"
}

std::string freeMemoryFigure(uint32_t freeMemory, int32_t memoryAllowance) {
  // Widened before adding: in 32 bits a negative allowance would be turned into a huge unsigned
  // number, and a large sum would wrap round. 500000 and 56356 give 556356.
  const int64_t sum = static_cast<int64_t>(freeMemory) + memoryAllowance;
  std::string figure = std::to_string(sum);
  // A host with gigabytes free would run over the frame.
  if (figure.size() > kFreeMemoryFigureCells) figure = "99999+";
  return figure;
}

// The words follow the figure directly, so a figure of fewer than six digits draws them further
// left.
void drawFreeMemory(Console& console, uint32_t freeMemory, int32_t memoryAllowance) {
  console.setForeground(kWhite);
  writeAt(console, 48, kFreeMemoryColumn, freeMemoryFigure(freeMemory, memoryAllowance));
  console.setForeground(kLightCyan);
  console.write(" bytes free");
}

void drawArchiveHint(Console& console) {
  console.setForeground(kLightCyan);
  // The 24 characters reach from column 55 to 78 and cover both "quit" and the free-memory text,
  // while "Esc" in columns 51 to 53 stays. The trailing blanks wipe the end of " bytes free".
  writeAt(console, 48, 55, "zoom out of archive     ");
}

void drawValues(Console& console, const PlayerSettings& s, const EffectList& effects) {
  showAutoOrNumber(console, 7, s.port, 0);
  showAutoOrNumber(console, 8, s.irq, 0);
  showAutoOrNumber(console, 9, s.dma, 0);
  showSwitch(console, 10, s.eightBitMode);
  showSwitch(console, 11, s.gusDmaDownload);
  showSwitch(console, 12, s.gusTimer);
  // The player number is also the index of its path. With a number outside 1 to 3 the field is
  // left empty rather than reading past the paths.
  if (s.player >= 1 && s.player <= 3) showPlayerPath(console, s.playerPath[s.player]);
  showSamplingRate(console, s.samplingRate);
  showNumber(console, 22, s.dmaBuffer);
  showNumber(console, 23, s.stereoPanning);
  // For the screen height 1 means automatic, unlike the port, interrupt and DMA channel, where 0
  // does.
  showAutoOrNumber(console, 24, s.screenHeight, 1);
  showNumber(console, 25, s.defaultVolume);
  showEffectName(console, effects, s.effect);
  showDosCommand(console, s.dosCommand);
  showSwitch(console, 30, s.randomPlay);
  showSwitch(console, 31, s.qualityMode);
  showSwitch(console, 32, s.looping);
  showSwitch(console, 33, s.stereoPlay);
  showSwitch(console, 34, s.extendedTempos);
  showSwitch(console, 35, s.emsUsage);
}

}  // namespace

void drawFrame(Console& console) {
  // Set before clear, which fills the screen with the current colours; this blue remains visible
  // between the boxes.
  console.setColours(kDarkGrey, kBlue);
  console.setRows(50);
  console.clear();
  drawBanner(console);
  for (const Box& box : kBoxes) drawBox(console, box.row, box.column, box.width, box.height);
}

// The order matters: drawLabels sets the black background that the hints and the memory line keep,
// and the archive hint has to come after both of those because it overwrites them. The values come
// last and leave yellow on black.
void drawPanel(Console& console, const PlayerSettings& settings, const EffectList& effects,
               uint32_t freeMemory, int32_t memoryAllowance, bool archiveMode) {
  drawLabels(console, settings);
  drawKeyHints(console);
  drawFreeMemory(console, freeMemory, memoryAllowance);
  if (archiveMode) drawArchiveHint(console);
  showCheckMark(console, settings.player);
  drawValues(console, settings, effects);
}

void showSoundCardName(Console& console, int16_t soundCard) {
  console.setColours(kWhite, kBlack);
  // The size is cast to int so that a negative card number compares as negative. A number outside
  // the table is shown as it is.
  if (soundCard >= 0 && soundCard < static_cast<int>(SoundCardTable.size())) {
    writeAt(console, 4, kPanelColumn, SoundCardTable[soundCard]);
  } else {
    writeAt(console, 4, kPanelColumn, std::to_string(soundCard));
  }
}

void showNumber(Console& console, int row, int16_t value) {
  console.setColours(kYellow, kBlack);
  console.moveTo(row, kNumberColumn);
  console.writeNumber(value);
}

// The blank before "Auto" stands in the sign position, so the word begins in column 72, where the
// first digit of a number would.
void showAutoOrNumber(Console& console, int row, int16_t value, int16_t autoValue) {
  if (value != autoValue) return showNumber(console, row, value);
  console.setColours(kYellow, kBlack);
  writeAt(console, row, kNumberColumn, " Auto");
}

// OnOffText is indexed with 0 and 1 only; another value is shown as a number, so 2 appears as "2".
void showSwitch(Console& console, int row, int16_t value) {
  console.setColours(kYellow, kBlack);
  if (value == 0 || value == 1) {
    writeAt(console, row, kTextColumn, OnOffText[value]);
  } else {
    writeAt(console, row, kTextColumn, std::to_string(value));
  }
}

// Players 1 to 3 have rows 15 to 17. This only adds a mark; one already standing in another row is
// not removed.
void showCheckMark(Console& console, int16_t player) {
  if (player < 1 || player > 3) return;
  console.setColours(kLightRed, kBlack);
  writeAt(console, 14 + player, 77, "\xfb");
}

void showPlayerPath(Console& console, const std::string& path) {
  console.setColours(kYellow, kBlack);
  writeCut(console, 18, kPathColumn, path, kPlayerPathCells);
}

// 44 gives " 44 KHz". The joined text is a temporary that lives until the write has returned, so
// passing a view of it is valid.
void showSamplingRate(Console& console, int16_t samplingRate) {
  console.setColours(kYellow, kBlack);
  // Columns 71 to 78: a corrupt rate of four or more digits must not reach the frame.
  writeCut(console, 21, kNumberColumn, printForm(samplingRate) + "KHz", 8);
}

void showEffectName(Console& console, const EffectList& effects, int16_t effect) {
  console.setColours(kYellow, kBlack);
  if (effect >= 0 && effect < static_cast<int>(effects.names.size())) {
    // Seven cells from column 72 end at 78, just before the frame: "Reverberation" shows as
    // "Reverbe".
    writeCut(console, 26, kTextColumn, effects.names[effect], kEffectNameCells);
  } else {
    writeAt(console, 26, kTextColumn, std::to_string(effect));
  }
}

void showDosCommand(Console& console, const std::string& dosCommand) {
  console.setColours(kYellow, kBlack);
  // Only a command of exactly "." gets the substitute text; an empty one writes nothing. The view
  // refers to the caller's string and is used before this function returns.
  const std::string_view shown =
      dosCommand == "." ? std::string_view("(DOS Prompt)") : std::string_view(dosCommand);
  writeCut(console, 27, kPathColumn, shown, kDosCommandCells);
}

}  // namespace zem
