// Test fixture for the settings panel: the main screen drawn over scripted keys, with a
// look at the screen each time the code waits for a key and a count of the beeps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/effect_list.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "console/scripted_backend.h"
#include "state/shell_state.h"
#include "testing/screen_reading.h"
#include "ui/main_screen.h"

namespace zem::testing {

class PanelBackend : public ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;
  Key waitKey() override {
    if (onWait) onWait();
    return ScriptedBackend::waitKey();
  }
  void beep() override { ++beeps; }

  std::function<void()> onWait;
  int beeps = 0;
};

inline std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// A typed reply and its Enter.
inline std::vector<Key> reply(const std::string& text) {
  return ScriptedBackend::typing(text) + std::vector<Key>{Key::plain(13)};
}

struct PanelScreen {
  explicit PanelScreen(std::vector<Key> keys, PlayerSettings start = {}, EffectList names = {})
      : backend(new PanelBackend(std::move(keys))),
        console(std::unique_ptr<ConsoleBackend>(backend)),
        settings(std::move(start)),
        effects(std::move(names)) {
    drawFrame(console);
    drawPanel(console, settings, effects, 500000, 56356, false);
    console.setColours(14, 0);  // as the item loop leaves them for an editor
  }

  std::string text(int row, int column, int length) const {
    return textAt(console, row, column, length);
  }
  int attribute(int row, int column, int length = 1) const {
    return attributeOf(console, row, column, length);
  }
  // Runs `look` at every key wait; the waits are counted from 1.
  void watch(std::function<void(int wait)> look) {
    backend->onWait = [this, look] { look(++waits); };
  }

  PanelBackend* backend;  // owned by the console
  Console console;
  PlayerSettings settings;
  EffectList effects;
  ShellState state;
  int waits = 0;
};

// The row of the panel bar (white on light grey at column 51) and its width; 0 for none.
struct PanelBar {
  int row = 0, cells = 0;
};

inline PanelBar panelBar(const Console& console) {
  for (int row = 3; row <= 36; ++row) {
    if (console.cellAttribute(row, 51) != 127) continue;
    PanelBar bar{row, 0};
    while (51 + bar.cells <= 80 && console.cellAttribute(row, 51 + bar.cells) == 127) ++bar.cells;
    return bar;
  }
  return {};
}

inline bool anyHighlightIn(const Console& console, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 50; column <= 80; ++column)
      if (console.cellAttribute(row, column) == 127) return true;
  return false;
}

}  // namespace zem::testing
