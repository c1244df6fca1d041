// Keeps the cells around a reply field while a reply is typed, and puts them back.
#include "ui/field_reply.h"

#include <string>

#include "console/primitives.h"

namespace zem {

namespace {

constexpr int kColumns = ScreenGrid::kColumns;
constexpr int kLongestReply = 255;  // what the console's line input takes

// The rows below the reply's row that the longest reply started at `column` reaches.
int rowsBelowReached(int column) {
  const int onFirstRow = kColumns - column + 1;
  return (kLongestReply - onFirstRow + kColumns - 1) / kColumns;
}

class FieldCells {
 public:
  FieldCells(Console& console, int row, int column, int cells)
      : console_(console),
        row_(row),
        column_(column),
        cells_(cells),
        below_(rowsBelowReached(column)),
        foreground_(console.foreground()),
        background_(console.background()),
        replyRow_(saveRect(console, row, 1, kColumns, 1)),
        rowsBelow_(saveRect(console, row + 1, 1, kColumns, below_)) {}

  // The reply stays in its field; everything it ran over beyond the field comes back.
  void putBackBeyondField() {
    const int first = column_ + cells_;
    if (first <= kColumns) {
      const auto offset = static_cast<size_t>(2 * (first - 1));
      restoreRect(console_, row_, first, kColumns - first + 1, 1, replyRow_.substr(offset));
    }
    putBackRowsBelow();
    console_.setColours(foreground_, background_);
  }

 private:
  void putBackRowsBelow() {
    restoreRect(console_, row_ + 1, 1, kColumns, below_, rowsBelow_);
  }

  Console& console_;
  int row_, column_, cells_, below_;
  int foreground_, background_;
  SavedRect replyRow_, rowsBelow_;
};

}  // namespace

std::string readFieldText(Console& console, int row, int column, int cells) {
  console.moveTo(row, column);
  FieldCells field(console, row, column, cells);
  std::string reply = console.readText();
  field.putBackBeyondField();
  return reply;
}

int16_t readFieldInteger(Console& console, int row, int column, int cells, int16_t low,
                         int16_t high) {
  console.moveTo(row, column);
  FieldCells field(console, row, column, cells);
  // The console refuses a number out of range as it refuses no number: the key that
  // takes "Redo from start" away is the first of the new reply.
  const int16_t value = console.readInteger(low, high);
  field.putBackBeyondField();
  return value;
}

}  // namespace zem
