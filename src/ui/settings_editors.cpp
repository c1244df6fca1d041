// One editor per kind of panel line: numbers, switches, the player choice and its path,
// the screen height cycle, the effect menu and the DOS command; the sliders live apart.
#include "ui/settings_editors.h"

#include <array>
#include <string>

#include "console/primitives.h"
#include "ui/field_reply.h"
#include "ui/main_screen.h"
#include "ui/popup_list.h"
#include "ui/sliders.h"

namespace zem {

namespace {

constexpr int kBlack = 0;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

constexpr int kValueColumn = 72;
constexpr int kValueCells = 6;   // columns 72 to 77, blanked as an editor opens
constexpr int kNumberCells = 7;  // a typed number's field, columns 72 to 78
constexpr int kPathColumn = 56;
constexpr int kPathRow = 18;
constexpr int kDosRow = 27;
constexpr int kEffectRow = 26;
constexpr int kCheckColumn = 77;
constexpr int kFirstPlayerItem = 9;
constexpr int kLastPlayerItem = 11;

// Port, interrupt and DMA channel are kept in one byte each in the settings file.
constexpr int16_t kLargestByte = 255;

using Field = int16_t PlayerSettings::*;

struct ItemField {
  int item;
  Field field;
};

constexpr std::array<ItemField, 3> kHardwareNumbers = {{
    {1, &PlayerSettings::port},
    {2, &PlayerSettings::irq},
    {3, &PlayerSettings::dma},
}};

constexpr std::array<ItemField, 9> kSwitches = {{
    {4, &PlayerSettings::eightBitMode},
    {5, &PlayerSettings::gusDmaDownload},
    {6, &PlayerSettings::gusTimer},
    {24, &PlayerSettings::randomPlay},
    {25, &PlayerSettings::qualityMode},
    {26, &PlayerSettings::looping},
    {27, &PlayerSettings::stereoPlay},
    {28, &PlayerSettings::extendedTempos},
    {29, &PlayerSettings::emsUsage},
}};

template <size_t N>
Field fieldOf(const std::array<ItemField, N>& table, int item) {
  for (const ItemField& entry : table)
    if (entry.item == item) return entry.field;
  return nullptr;
}

int rowOf(int item) { return item + 6; }

// Items 7, 8, 13, 14, 22 and 23 fall on box edges.
bool isEditable(int item) {
  return (item >= 1 && item <= 6) || (item >= 9 && item <= 12) || (item >= 15 && item <= 21) ||
         (item >= 24 && item <= 29);
}

std::string blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

void writeAt(Console& console, int row, int column, const std::string& text) {
  console.moveTo(row, column);
  console.write(text);
}

void showHint(Console& console, const std::string& hint) {
  clearMessageArea(console);
  console.setColours(kWhite, kBlack);
  writeAt(console, 46, 3, hint);
}

// What every editor does first: the hint of the numbers, the value cells blanked in
// yellow, the cursor at the value.
void openEditor(Console& console, int item) {
  console.setColours(kYellow, kBlack);
  if (fieldOf(kHardwareNumbers, item)) showHint(console, "Press Enter or 0 for `Auto'");
  console.setForeground(kYellow);
  // The "Voktone" line alone keeps its cells; its check mark is drawn again anyway.
  if (item != kLastPlayerItem) writeAt(console, rowOf(item), kValueColumn, blanks(kValueCells));
  console.moveTo(rowOf(item), kValueColumn);
}

void editHardwareNumber(Console& console, int16_t& value, int item) {
  value = readFieldInteger(console, rowOf(item), kValueColumn, kNumberCells, 0, kLargestByte);
  if (value == 0) showAutoOrNumber(console, rowOf(item), value, 0);
}

void editDmaBuffer(Console& console, int16_t& dmaBuffer) {
  showHint(console, "Valid range: 0-32000");
  console.setForeground(kYellow);
  dmaBuffer = readFieldInteger(console, rowOf(16), kValueColumn, kNumberCells, INT16_MIN,
                               INT16_MAX);
}

void toggleSwitch(Console& console, int16_t& value, int item) {
  value = static_cast<int16_t>(value >= 1 ? value - 1 : 1 - value);
  showSwitch(console, rowOf(item), value);
}

bool isPlayer(int player) { return player >= 1 && player <= 3; }

void choosePlayer(Console& console, PlayerSettings& settings, int item) {
  console.setColours(kLightRed, kBlack);
  if (isPlayer(settings.player)) writeAt(console, 14 + settings.player, kCheckColumn, " ");
  settings.player = static_cast<int16_t>(item - 8);
  showCheckMark(console, settings.player);
  console.setColours(kYellow, kBlack);
  writeAt(console, kPathRow, kPathColumn, blanks(kPlayerPathCells));
  showPlayerPath(console, settings.chosenPlayerPath());
}

// The settings file can keep any path but one holding a double quote. A reply that lost
// what was typed past the 255 characters it holds would keep a path cut short.
std::string readPlayerPath(Console& console) {
  for (;;) {
    console.setColours(kYellow, kBlack);
    writeAt(console, kPathRow, kPathColumn, blanks(kPlayerPathCells));
    std::string path = readFieldText(console, kPathRow, kPathColumn, kPlayerPathCells);
    if (console.replyWasCut()) {
      showHint(console, "Program paths cannot be longer than 255 characters.");
    } else if (path.find('"') != std::string::npos) {
      showHint(console, "Program paths cannot hold a double quote.");
    } else {
      return path;
    }
  }
}

void editPlayerPath(Console& console, PlayerSettings& settings) {
  std::string path = readPlayerPath(console);
  if (isPlayer(settings.player)) settings.playerPath[settings.player] = std::move(path);
}

void cycleScreenHeight(Console& console, int16_t& screenHeight) {
  switch (screenHeight) {
    case 1: screenHeight = 25; break;
    case 25: screenHeight = 43; break;
    case 43: screenHeight = 50; break;
    case 50: screenHeight = 1; break;
    default: break;
  }
  showAutoOrNumber(console, rowOf(18), screenHeight, 1);
}

void chooseEffect(Console& console, const EffectList& effects, int16_t& effect) {
  if (effect == kEffectUnavailable) {
    console.beep();
  } else {
    console.setColours(kYellow, kBlack);
    writeAt(console, kEffectRow, kValueColumn, blanks(kEffectNameCells));
    if (const auto chosen = runPopupList(console, effectMenu(effects), effect))
      effect = static_cast<int16_t>(*chosen);
    console.setBackground(kBlack);
  }
  showEffectName(console, effects, effect);
}

// A reply of "." stays as typed; the item loop writes "(DOS Prompt)" over it.
void editDosCommand(Console& console, std::string& dosCommand) {
  showHint(console, "Enter `.' for DOS Prompt.");
  console.setForeground(kYellow);
  writeAt(console, kDosRow, kPathColumn, blanks(kDosCommandCells));
  dosCommand = readFieldText(console, kDosRow, kPathColumn, kDosCommandCells);
}

}  // namespace

void editItem(Console& console, PlayerSettings& settings, const EffectList& effects,
              int panelItem) {
  if (!isEditable(panelItem)) return;
  openEditor(console, panelItem);
  if (const Field field = fieldOf(kHardwareNumbers, panelItem))
    return editHardwareNumber(console, settings.*field, panelItem);
  if (const Field field = fieldOf(kSwitches, panelItem))
    return toggleSwitch(console, settings.*field, panelItem);
  if (panelItem >= kFirstPlayerItem && panelItem <= kLastPlayerItem)
    return choosePlayer(console, settings, panelItem);
  switch (panelItem) {
    case 12: return editPlayerPath(console, settings);
    case 15: return editSamplingRate(console, settings);
    case 16: return editDmaBuffer(console, settings.dmaBuffer);
    case 17: return editStereoPanning(console, settings);
    case 18: return cycleScreenHeight(console, settings.screenHeight);
    case 19: return editDefaultVolume(console, settings);
    case 20: return chooseEffect(console, effects, settings.effect);
    case 21: return editDosCommand(console, settings.dosCommand);
    default: return;
  }
}

}  // namespace zem
