// Frame building: positioning, colour changes and glyphs, only where cells changed, and a
// scroll of the terminal's own where rows moved.
#include "console/terminal_renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace zem {

namespace {

constexpr int kGridColumns = ScreenGrid::kColumns;
constexpr const char* kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kResetColours = "\x1b[m";
constexpr const char* kResetScrollRegion = "\x1b[r";
constexpr const char* kReverseIndex = "\x1bM";
// A scroll is only worth trying when at least this many rows changed.
constexpr int kRowsForScroll = 3;

int matchingCells(const ScreenGrid& shown, int shownRow, const ScreenGrid& grid, int row) {
  int same = 0;
  for (int column = 1; column <= kGridColumns; ++column) {
    same += shown.at(shownRow, column) == grid.at(row, column);
  }
  return same;
}

int changedRows(const ScreenGrid& shown, const ScreenGrid& grid) {
  int changed = 0;
  for (int row = 1; row <= grid.rows; ++row) {
    changed += matchingCells(shown, row, grid, row) < kGridColumns;
  }
  return changed;
}

struct Band {
  int first = 0, last = 0;  // rows of the grid that take the shown rows `shift` away
  int gain = 0;             // cells that match after the move and did not before
};

// The run of rows that match the shown rows `shift` away better than in place, by the
// most cells.
Band bestBand(const ScreenGrid& shown, const ScreenGrid& grid, int shift) {
  Band best, current;
  for (int row = 1; row <= grid.rows; ++row) {
    const int source = row + shift;
    if (source < 1 || source > grid.rows) continue;
    if (current.gain <= 0) current = {row, row, 0};
    current.last = row;
    current.gain += matchingCells(shown, source, grid, row) - matchingCells(shown, row, grid, row);
    if (current.gain > best.gain) best = current;
  }
  return best;
}

std::string forward(int steps) {
  return steps == 1 ? "\x1b[C" : "\x1b[" + std::to_string(steps) + "C";
}

// The shortest way from where the cursor stands: a step forward along the row, or a
// position.
std::string movement(int fromRow, int fromColumn, int row, int column) {
  if (fromRow == row && fromColumn == column) return {};
  if (fromRow == row && fromColumn > 0 && fromColumn < column) {
    return forward(column - fromColumn);
  }
  return TerminalRenderer::cursorTo(row, column);
}

// In a scroll region, a line feed on its last row moves its rows up, a reverse index on
// its first row moves them down.
std::string scrollSequence(int top, int bottom, int shift) {
  std::string out = "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
  out += shift > 0 ? TerminalRenderer::cursorTo(bottom, 1) + "\n"
                   : TerminalRenderer::cursorTo(top, 1) + kReverseIndex;
  return out + kResetScrollRegion;  // which also moves the cursor home on some terminals
}

// Rows top to bottom of `cells` as a scroll leaves them; the uncovered row keeps its old
// cells.
void shiftRows(ScreenGrid& cells, int top, int bottom, int shift) {
  const auto rowStart = [&](int row) { return cells.cells.begin() + (row - 1) * kGridColumns; };
  if (shift > 0) {
    std::copy(rowStart(top + 1), rowStart(bottom + 1), rowStart(top));
  } else {
    std::copy_backward(rowStart(top), rowStart(bottom), rowStart(bottom + 1));
  }
}

}  // namespace

std::string TerminalRenderer::cursorTo(int row, int column) {
  if (column != 1) return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  return row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H";
}

void TerminalRenderer::drawCell(std::string& out, Terminal& terminal, int row, int column,
                                Cell cell) const {
  out += colourChange(depth_, terminal.attribute, cell.attribute);
  terminal.attribute = cell.attribute;
  appendUtf8(out, cp437ToUnicode(cell.character));
  terminal.cells.at(row, column) = cell;
  terminal.row = row;
  // After the last column terminals differ on where the cursor stands.
  terminal.column = column < kGridColumns ? column + 1 : 0;
}

// To the next changed cell: over the unchanged cells before it when writing them again
// costs no more than moving past them.
void TerminalRenderer::reach(std::string& out, Terminal& terminal, const ScreenGrid& grid,
                             int row, int column) const {
  const std::string move = movement(terminal.row, terminal.column, row, column);
  if (move.empty()) return;
  if (terminal.row == row && terminal.column > 0 && terminal.column < column) {
    std::string gap;
    int attribute = terminal.attribute;
    for (int at = terminal.column; at < column && gap.size() <= move.size(); ++at) {
      const Cell cell = grid.at(row, at);
      gap += colourChange(depth_, attribute, cell.attribute);
      attribute = cell.attribute;
      appendUtf8(gap, cp437ToUnicode(cell.character));
    }
    if (gap.size() <= move.size()) {
      out += gap;
      terminal.attribute = attribute;
      terminal.column = column;
      return;
    }
  }
  out += move;
  terminal.row = row;
  terminal.column = column;
}

std::string TerminalRenderer::changes(Terminal& terminal, const ScreenGrid& grid) const {
  std::string out;
  for (int row = 1; row <= grid.rows; ++row) {
    const bool known = terminal.rowKnown[std::size_t(row - 1)];
    for (int column = 1; column <= kGridColumns; ++column) {
      const Cell cell = grid.at(row, column);
      if (known && terminal.cells.at(row, column) == cell) continue;
      reach(out, terminal, grid, row, column);
      drawCell(out, terminal, row, column, cell);
    }
    terminal.rowKnown[std::size_t(row - 1)] = true;
  }
  return out;
}

// The band of rows that moved one row, up or down, if more cells would match after the
// terminal scrolled it.
std::optional<TerminalRenderer::RowScroll> TerminalRenderer::movedRows(
    const ScreenGrid& grid) const {
  const ScreenGrid& shown = terminal_.cells;
  if (changedRows(shown, grid) < kRowsForScroll) return std::nullopt;
  const Band up = bestBand(shown, grid, 1);
  const Band down = bestBand(shown, grid, -1);
  if (std::max(up.gain, down.gain) <= 0) return std::nullopt;
  // The region takes in the row the scroll uncovers.
  if (up.gain >= down.gain) return RowScroll{up.first, up.last + 1, 1};
  return RowScroll{down.first - 1, down.last, -1};
}

// The terminal scrolls the rows in a scroll region; the row it uncovers is unknown, as
// terminals fill it in different colours. The colours are reset first, so that a terminal
// wider than the screen fills its part of that row as it was.
std::string TerminalRenderer::scroll(Terminal& terminal, RowScroll moved) const {
  std::string out = terminal.attribute < 0 ? "" : kResetColours;
  out += scrollSequence(moved.top, moved.bottom, moved.shift);
  terminal.attribute = -1;
  terminal.row = 0;
  terminal.column = 0;
  shiftRows(terminal.cells, moved.top, moved.bottom, moved.shift);
  const int uncovered = moved.shift > 0 ? moved.bottom : moved.top;
  terminal.rowKnown[std::size_t(uncovered - 1)] = false;
  return out;
}

// Where rows moved, the cheaper of a scroll and plain drawing.
std::string TerminalRenderer::changedCells(const ScreenGrid& grid, bool cleared) {
  const std::optional<RowScroll> moved = cleared ? std::nullopt : movedRows(grid);
  if (!moved) return changes(terminal_, grid);
  Terminal scrolled = terminal_;
  std::string viaScroll = scroll(scrolled, *moved);
  viaScroll += changes(scrolled, grid);
  Terminal plain = terminal_;
  std::string direct = changes(plain, grid);
  if (viaScroll.size() < direct.size()) {
    terminal_ = std::move(scrolled);
    return viaScroll;
  }
  terminal_ = std::move(plain);
  return direct;
}

void TerminalRenderer::placeCursor(std::string& out, const ScreenGrid& grid) {
  out += movement(terminal_.row, terminal_.column, grid.cursorRow, grid.cursorColumn);
  terminal_.row = grid.cursorRow;
  terminal_.column = grid.cursorColumn;
  if (grid.cursorVisible && !cursorShown_) out += kShowCursor;
  if (!grid.cursorVisible && cursorShown_) out += kHideCursor;
  cursorShown_ = grid.cursorVisible;
}

void TerminalRenderer::clear(int rows) {
  terminal_.cells.rows = rows;
  terminal_.cells.cells.assign(std::size_t(rows * kGridColumns), Cell{});
  terminal_.rowKnown.assign(std::size_t(rows), false);
  terminal_.attribute = -1;
  terminal_.row = 1;
  terminal_.column = 1;
}

std::string TerminalRenderer::frame(const ScreenGrid& grid) {
  std::string out;
  const bool cleared = !valid_ || terminal_.cells.rows != grid.rows;
  if (cleared) {
    out += kClearScreen;
    clear(grid.rows);
  }
  const std::string cells = changedCells(grid, cleared);
  // Hide the cursor while cells are drawn, so it does not run across the screen.
  if (cursorShown_ && !cells.empty()) {
    out += kHideCursor;
    cursorShown_ = false;
  }
  out += cells;
  placeCursor(out, grid);
  valid_ = true;
  return out;
}

}  // namespace zem
