// Turns the cell grid into the bytes that show it on an ANSI terminal. It remembers what
// the terminal holds (cells, colours, the real cursor position) and sends only changes:
// colour sequences name only the colour that changes, a short gap between changed cells
// is written over rather than jumped, and where a band of rows moved one row up or down
// (a list that scrolls) the terminal scrolls them itself when that costs fewer bytes.
// After invalidate() the next frame clears the terminal and draws everything. Colours
// go out in the depth the terminal takes (see colour_palette.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/colour_palette.h"
#include "console/screen_grid.h"

namespace zem {

class TerminalRenderer {
 public:
  explicit TerminalRenderer(ColourDepth depth = ColourDepth::Ansi16) : depth_(depth) {}

  // The bytes that bring the terminal from the last frame to `grid`; empty when
  // nothing changed.
  std::string frame(const ScreenGrid& grid);
  // The terminal was used by someone else: assume nothing about it.
  void invalidate() {
    valid_ = false;
    cursorShown_ = true;
  }

  static std::string cursorTo(int row, int column);

 private:
  // What the terminal holds, as far as it is known.
  struct Terminal {
    ScreenGrid cells;
    std::vector<bool> rowKnown;  // false for a row a scroll uncovered
    int attribute = -1;          // the colours last named; -1: none since a reset
    int row = 0;                 // the real cursor; 0: unknown
    int column = 0;
  };
  // Rows top to bottom move one row: up for a shift of 1, down for -1.
  struct RowScroll {
    int top, bottom, shift;
  };

  void clear(int rows);
  std::string changedCells(const ScreenGrid& grid, bool cleared);
  std::optional<RowScroll> movedRows(const ScreenGrid& grid) const;
  std::string scroll(Terminal& terminal, RowScroll moved) const;
  std::string changes(Terminal& terminal, const ScreenGrid& grid) const;
  void reach(std::string& out, Terminal& terminal, const ScreenGrid& grid, int row,
             int column) const;
  void drawCell(std::string& out, Terminal& terminal, int row, int column, Cell cell) const;
  void placeCursor(std::string& out, const ScreenGrid& grid);

  ColourDepth depth_;
  bool valid_ = false;
  Terminal terminal_;
  bool cursorShown_ = true;  // a fresh terminal shows its cursor
};

}  // namespace zem
