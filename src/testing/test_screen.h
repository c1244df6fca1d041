// Test helpers: a console over scripted keys and reading its cells back as text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted_backend.h"
#include "testing/screen_reading.h"

namespace zem::testing {

// Scripted keys; `onWait`, when set, runs each time the code waits for a key, so a test
// can look at the screen as the user saw it.
class WatchedBackend : public ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;
  Key waitKey() override {
    if (onWait) onWait();
    return ScriptedBackend::waitKey();
  }
  std::function<void()> onWait;
};

struct TestScreen {
  explicit TestScreen(std::vector<Key> keys = {})
      : backend(new WatchedBackend(std::move(keys))),
        console(std::unique_ptr<ConsoleBackend>(backend)) {
    console.setRows(50);
  }

  std::string text(int row, int column, int length) const {
    return textAt(console, row, column, length);
  }

  WatchedBackend* backend;  // owned by the console
  Console console;
};

}  // namespace zem::testing
