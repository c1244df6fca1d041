// The text screen as data: 80 columns by 25, 43 or 50 rows of cells, each a code page
// 437 character and an attribute byte (foreground + 16 * background), plus the cursor.
#pragma once

#include <cstdint>
#include <vector>

namespace zem {

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  friend bool operator==(Cell, Cell) = default;
};

struct ScreenGrid {
  static constexpr int kColumns = 80;

  int rows = 25;
  int cursorRow = 1;     // 1-based
  int cursorColumn = 1;  // 1-based
  bool cursorVisible = false;  // shown while a reply is typed
  // False until the shell sets a height: until then the screen is drawn in whatever
  // size the terminal has (the help screen), and no size is asked for.
  bool rowsChosen = false;
  std::vector<Cell> cells = std::vector<Cell>(25 * kColumns);

  Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int row, int column) const {
    return cells[(row - 1) * kColumns + (column - 1)];
  }
};

}  // namespace zem
