// Turns the cell grid into the bytes that show it on an ANSI terminal. It remembers
// what it last sent (cells, attribute, real cursor position) and sends only changes;
// after invalidate() the next frame clears the terminal and draws everything. Colours
// go out in the depth the terminal takes (see colour_palette.h).
#pragma once

#include <string>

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
  static std::string attributeSequence(uint8_t attribute,
                                       ColourDepth depth = ColourDepth::Ansi16);

 private:
  void moveTo(std::string& out, int row, int column);
  void drawCell(std::string& out, int row, int column, Cell cell);
  void placeCursor(std::string& out, const ScreenGrid& grid);

  ColourDepth depth_;
  bool valid_ = false;
  ScreenGrid shown_;
  int sentAttribute_ = -1;  // -1: unknown
  int realRow_ = 0;         // 0: unknown
  int realColumn_ = 0;
  bool cursorShown_ = true;  // a fresh terminal shows its cursor
};

}  // namespace zem
