// A console backend for tests: keys come from a list given up front, nothing is shown.
// Running out of keys while the code waits for one throws, so a test whose script is
// too short fails instead of hanging.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_backend.h"

namespace zem {

struct ScriptedKeysExhausted : std::runtime_error {
  ScriptedKeysExhausted() : std::runtime_error("scripted keys exhausted") {}
};

class ScriptedBackend : public ConsoleBackend {
 public:
  ScriptedBackend() = default;
  explicit ScriptedBackend(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}
  ScriptedBackend(std::initializer_list<Key> keys) : keys_(keys) {}

  // The keys of typing `text`, one plain key per byte.
  static std::vector<Key> typing(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back(Key::plain(static_cast<uint8_t>(c)));
    return keys;
  }

  void streamText(std::string_view) override {}
  void present(const ScreenGrid&) override {}
  Key pollKey() override { return keys_.empty() ? Key::none() : next(); }
  Key waitKey() override {
    if (keys_.empty()) throw ScriptedKeysExhausted();
    return next();
  }
  void beep() override {}
  void suspend(const ScreenGrid&) override {}
  void resume() override {}
  void shutdown(const ScreenGrid&) override {}

 private:
  Key next() {
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  std::deque<Key> keys_;
};

}  // namespace zem
