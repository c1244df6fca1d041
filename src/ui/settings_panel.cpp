// The panel's cursor: the sound card line (item 0, row 4) and items 1 to 29 on rows 7 to
// 35, where the box edges 7, 8, 13, 14, 22 and 23 are never the cursor.
#include "ui/settings_panel.h"

#include <optional>
#include <string>

#include "console/key.h"
#include "console/primitives.h"
#include "ui/browser_view.h"
#include "ui/main_screen.h"
#include "ui/popup_list.h"
#include "ui/settings_editors.h"

namespace zem {

namespace {

constexpr int kBlack = 0;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

constexpr int kBarColumn = 51;
constexpr int kSoundCardRow = 4;
constexpr int kSoundCardCells = 25;
constexpr int kFirstItem = 1;
constexpr int kLastItem = 29;
constexpr int kToList = 0;  // Tab from the last group

int rowOf(int item) { return item + 6; }

// The bar covers the label only, never the value.
int barCells(int item) {
  if (item >= 9 && item <= 11) return 23;  // the player names
  if (item == 12 || item == 21) return 4;  // "Run:" and "DOS:"
  return 16;
}

// The first item of the next box; the switches box hands back to the list.
int tabTarget(int item) {
  if (item <= 6) return 9;
  if (item <= 12) return 15;
  if (item <= 21) return 24;
  return kToList;
}

int itemAbove(int item) {
  --item;
  if (item == 8) return 6;
  if (item == 14) return 12;
  if (item == 23) return 21;
  return item;
}

int itemBelow(int item) {
  ++item;
  if (item == 7) return 9;
  if (item == 13) return 15;
  if (item == 22) return 24;
  return item;
}

class SettingsPanel {
 public:
  SettingsPanel(Console& console, PlayerSettings& settings, const EffectList& effects,
                ShellState& state)
      : console_(console), settings_(settings), effects_(effects), state_(state) {}

  PanelExit run() {
    for (;;) {
      if (const auto exit = soundCardLine()) return *exit;
      if (const auto exit = itemLoop()) return *exit;
    }
  }

 private:
  // The bar on the card name while the key is awaited.
  Key readSoundCardKey() {
    toggleHighlight(console_, kSoundCardRow, kBarColumn, kSoundCardCells);
    const Key key = waitKey(console_);
    toggleHighlight(console_, kSoundCardRow, kBarColumn, kSoundCardCells);
    state_.lastKey = keyText(key);
    return key;
  }

  void showSoundCardLine() {
    console_.setColours(kWhite, kBlack);
    console_.moveTo(kSoundCardRow, kBarColumn);
    console_.write(std::string(kSoundCardCells, ' '));
    showSoundCardName(console_, settings_.soundCard);
  }

  void runSoundCardMenu() {
    if (const auto chosen = runPopupList(console_, soundCardMenu(), settings_.soundCard))
      settings_.soundCard = static_cast<int16_t>(*chosen);
  }

  // A way out, or nothing once the item loop is to start at item_.
  std::optional<PanelExit> soundCardLine() {
    for (;;) {
      showSoundCardLine();
      const Key key = readSoundCardKey();
      if (key == keys::Up) return startItems(kLastItem);
      if (key == keys::Down || key == keys::Tab) return startItems(kFirstItem);
      if (key == keys::Enter || key == keys::Space) runSoundCardMenu();
      if (key == keys::Left) return PanelExit::List;
      if (key.isPlain('O')) return PanelExit::DosPrompt;
      if (key == keys::Esc) return PanelExit::Quit;
    }
  }

  std::optional<PanelExit> startItems(int item) {
    item_ = item;
    return std::nullopt;
  }

  Key readItemKey() {
    const int row = rowOf(item_);
    const int cells = barCells(item_);
    toggleHighlight(console_, row, kBarColumn, cells);
    console_.setColours(kYellow, kBlack);
    // A "." typed for the DOS command is shown as the prompt it stands for.
    if (settings_.dosCommand == ".") showDosCommand(console_, settings_.dosCommand);
    const Key key = waitKey(console_);
    toggleHighlight(console_, row, kBarColumn, cells);
    console_.setColours(kYellow, kBlack);
    state_.lastKey = keyText(key);
    return key;
  }

  // A way out, or nothing when the cursor goes back to the sound card line.
  std::optional<PanelExit> itemLoop() {
    for (;;) {
      const Key key = readItemKey();
      if (key == keys::Up) {
        if (item_ == kFirstItem) return std::nullopt;
        item_ = itemAbove(item_);
      } else if (key == keys::Down) {
        if (item_ == kLastItem) return std::nullopt;
        item_ = itemBelow(item_);
      } else if (key == keys::Enter || key == keys::Space) {
        editItem(console_, settings_, effects_, item_);
      } else if (key == keys::Tab) {
        item_ = tabTarget(item_);
        if (item_ == kToList) return PanelExit::List;
      } else if (key == keys::Left) {
        return PanelExit::List;
      } else if (key.isPlain('O')) {
        return PanelExit::DosPrompt;
      } else if (key == keys::Esc) {
        return PanelExit::Quit;
      }
      clearMessageArea(console_);
    }
  }

  Console& console_;
  PlayerSettings& settings_;
  const EffectList& effects_;
  ShellState& state_;
  int item_ = kFirstItem;
};

}  // namespace

PanelExit enterPanel(Console& console, PlayerSettings& settings, const EffectList& effects,
                     ShellState& state) {
  return SettingsPanel(console, settings, effects, state).run();
}

}  // namespace zem
