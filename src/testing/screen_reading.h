// Test helpers: a console with scripted keys, and reading runs of cells back from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted_backend.h"

namespace zem::testing {

inline std::unique_ptr<Console> scriptedConsole(std::vector<Key> keys = {}) {
  auto console = std::make_unique<Console>(std::make_unique<ScriptedBackend>(keys));
  console->setRows(50);
  return console;
}

inline std::string textAt(const Console& console, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text += static_cast<char>(console.cellCharacter(row, c));
  }
  return text;
}

// The attributes of a run when they are all the same, else -1.
inline int attributeOf(const Console& console, int row, int column, int length) {
  const int first = console.cellAttribute(row, column);
  for (int c = column + 1; c < column + length; ++c) {
    if (console.cellAttribute(row, c) != first) return -1;
  }
  return first;
}

}  // namespace zem::testing
