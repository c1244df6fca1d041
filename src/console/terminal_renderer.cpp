// Frame building: positioning, colour changes and glyphs, only where cells changed.
#include "console/terminal_renderer.h"

#include "console/cp437.h"

namespace zem {

namespace {

constexpr const char* kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

}  // namespace

std::string TerminalRenderer::cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string TerminalRenderer::attributeSequence(uint8_t attribute, ColourDepth depth) {
  return "\x1b[0;" + foregroundParameters(depth, attribute & 15) + ";" +
         backgroundParameters(depth, (attribute >> 4) & 7) + "m";
}

void TerminalRenderer::moveTo(std::string& out, int row, int column) {
  if (realRow_ == row && realColumn_ == column) return;
  out += cursorTo(row, column);
  realRow_ = row;
  realColumn_ = column;
}

void TerminalRenderer::drawCell(std::string& out, int row, int column, Cell cell) {
  moveTo(out, row, column);
  if (sentAttribute_ != cell.attribute) {
    out += attributeSequence(cell.attribute, depth_);
    sentAttribute_ = cell.attribute;
  }
  appendUtf8(out, cp437ToUnicode(cell.character));
  // After the last column terminals differ on where the cursor stands.
  realColumn_ = column < ScreenGrid::kColumns ? column + 1 : 0;
}

void TerminalRenderer::placeCursor(std::string& out, const ScreenGrid& grid) {
  moveTo(out, grid.cursorRow, grid.cursorColumn);
  if (grid.cursorVisible && !cursorShown_) out += kShowCursor;
  if (!grid.cursorVisible && cursorShown_) out += kHideCursor;
  cursorShown_ = grid.cursorVisible;
}

std::string TerminalRenderer::frame(const ScreenGrid& grid) {
  const bool full = !valid_ || shown_.rows != grid.rows;
  std::string out;
  if (full) {
    out += kClearScreen;
    sentAttribute_ = -1;
    realRow_ = 1;
    realColumn_ = 1;
  }
  std::string cells;
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      const Cell cell = grid.at(row, column);
      if (full || !(shown_.at(row, column) == cell)) drawCell(cells, row, column, cell);
    }
  }
  // Hide the cursor while cells are drawn, so it does not run across the screen.
  if (cursorShown_ && (full || !cells.empty())) {
    out += kHideCursor;
    cursorShown_ = false;
  }
  out += cells;
  placeCursor(out, grid);
  shown_ = grid;
  valid_ = true;
  return out;
}

}  // namespace zem
