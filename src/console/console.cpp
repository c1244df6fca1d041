// Console: the text screen model. Every write changes the grid; a backend only shows it.
// Until the shell first clears, resizes or positions on the screen, writes also stream
// to the backend as plain text, so start-up messages appear where the user's shell left
// the terminal cursor.
#include "console/console.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace zem {

namespace {

constexpr int kColumns = ScreenGrid::kColumns;
constexpr std::size_t kReplyLimit = 255;  // the longest line DOS line input takes
constexpr std::string_view kRedoMessage = "Redo from start";

bool isSupportedRows(int rows) { return rows == 25 || rows == 43 || rows == 50; }

// A reply to readInteger: optional blanks, an optional sign, digits, optional blanks.
// Empty gives 0; anything else, or a value outside 16 bits, is refused.
std::optional<int16_t> parseInteger(std::string_view reply) {
  const auto first = reply.find_first_not_of(' ');
  if (first == std::string_view::npos) return int16_t{0};
  reply = reply.substr(first, reply.find_last_not_of(' ') - first + 1);
  bool negative = false;
  if (reply.front() == '+' || reply.front() == '-') {
    negative = reply.front() == '-';
    reply.remove_prefix(1);
  }
  if (reply.empty() || reply.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // Leading zeros say nothing of the size; past them, six digits are out of range
  // already, and five cannot overflow.
  reply.remove_prefix(std::min(reply.find_first_not_of('0'), reply.size()));
  if (reply.size() > 5) return std::nullopt;
  int magnitude = 0;
  for (const char digit : reply) magnitude = 10 * magnitude + (digit - '0');
  const int value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

}  // namespace

Console::Console(std::unique_ptr<ConsoleBackend> backend) : backend_(std::move(backend)) {
  backend_->attach(&grid_);
}

Console::~Console() {
  if (shutDown_) return;
  shutDown_ = true;
  // A screen already shown goes to shutdown() as it stands: the backend shows it in the
  // size the terminal is given back with, rather than asking for the grid's rows on the
  // way out.
  if (!shown_) flush();
  backend_->attach(nullptr);
  backend_->shutdown(grid_);
}

void Console::takeOver() { takenOver_ = true; }

uint8_t Console::currentAttribute() const {
  return static_cast<uint8_t>(foreground_ + 16 * background_);
}

void Console::setRows(int rows) {
  takeOver();
  grid_.rows = isSupportedRows(rows) ? rows : 25;
  grid_.rowsChosen = true;
  grid_.cells.assign(static_cast<std::size_t>(grid_.rows) * kColumns, Cell{});
  clear();
}

void Console::clear() {
  takeOver();
  std::fill(grid_.cells.begin(), grid_.cells.end(), Cell{' ', currentAttribute()});
  grid_.cursorRow = 1;
  grid_.cursorColumn = 1;
  wrapPending_ = false;
}

void Console::setColours(int foreground, int background) {
  setForeground(foreground);
  setBackground(background);
}

void Console::setForeground(int foreground) { foreground_ = foreground & 15; }
void Console::setBackground(int background) { background_ = background & 7; }

void Console::moveTo(int row, int column) {
  takeOver();
  grid_.cursorRow = std::clamp(row, 1, grid_.rows);
  grid_.cursorColumn = std::clamp(column, 1, kColumns);
  wrapPending_ = false;
}

void Console::scrollUp() {
  std::move(grid_.cells.begin() + kColumns, grid_.cells.end(), grid_.cells.begin());
  std::fill(grid_.cells.end() - kColumns, grid_.cells.end(), Cell{' ', currentAttribute()});
}

// To column 1 of the next row; from the last row the screen scrolls instead.
void Console::newLine() {
  wrapPending_ = false;
  grid_.cursorColumn = 1;
  if (grid_.cursorRow < grid_.rows) {
    ++grid_.cursorRow;
  } else {
    scrollUp();
  }
}

void Console::putCharacter(uint8_t character) {
  if (wrapPending_) newLine();
  grid_.at(grid_.cursorRow, grid_.cursorColumn) = Cell{character, currentAttribute()};
  if (grid_.cursorColumn < kColumns) {
    ++grid_.cursorColumn;
  } else {
    wrapPending_ = true;
  }
}

// As putCharacter for each character, a row's stretch at a time.
void Console::write(std::string_view text) {
  if (!takenOver_) backend_->streamText(text);
  const uint8_t attribute = currentAttribute();
  for (size_t at = 0; at < text.size();) {
    if (wrapPending_) newLine();
    const size_t room = static_cast<size_t>(kColumns - grid_.cursorColumn + 1);
    const size_t count = std::min(room, text.size() - at);
    Cell* cell = &grid_.at(grid_.cursorRow, grid_.cursorColumn);
    for (size_t k = 0; k < count; ++k) cell[k] = Cell{static_cast<uint8_t>(text[at + k]), attribute};
    at += count;
    if (count == room) {
      grid_.cursorColumn = kColumns;  // the last column: the next character wraps
      wrapPending_ = true;
    } else {
      grid_.cursorColumn += static_cast<int>(count);
    }
  }
}

void Console::writeLine(std::string_view text) {
  write(text);
  if (!takenOver_) backend_->streamText("\n");
  newLine();
}

// Made on the stack: the reading pass writes two numbers per file.
void Console::writeNumber(int16_t value) {
  const int number = value;
  char text[8];
  text[0] = number < 0 ? '-' : ' ';
  char* end = std::to_chars(text + 1, text + sizeof text, number < 0 ? -number : number).ptr;
  *end++ = ' ';
  write(std::string_view(text, static_cast<size_t>(end - text)));
}

void Console::writeNumberLine(int16_t value) {
  writeNumber(value);
  writeLine();
}

void Console::tabTo(int column) {
  column = std::clamp(column, 1, kColumns);
  if (wrapPending_ || grid_.cursorColumn > column) {
    if (!takenOver_) backend_->streamText("\n");
    newLine();
  }
  write(std::string(static_cast<std::size_t>(column - grid_.cursorColumn), ' '));
}

uint8_t Console::cellCharacter(int row, int column) const {
  if (row < 1 || row > grid_.rows || column < 1 || column > kColumns) return ' ';
  return grid_.at(row, column).character;
}

uint8_t Console::cellAttribute(int row, int column) const {
  if (row < 1 || row > grid_.rows || column < 1 || column > kColumns) return 0;
  return grid_.at(row, column).attribute;
}

Key Console::pollKey() {
  flush();
  return backend_->pollKey();
}

Key Console::readKey() {
  flush();
  return backend_->waitKey();
}

// One step back over the last echoed character, blanking it.
void Console::cursorBack() {
  if (wrapPending_) {
    wrapPending_ = false;
  } else if (grid_.cursorColumn > 1) {
    --grid_.cursorColumn;
  } else if (grid_.cursorRow > 1) {
    --grid_.cursorRow;
    grid_.cursorColumn = kColumns;
  } else {
    return;
  }
  grid_.at(grid_.cursorRow, grid_.cursorColumn) = Cell{' ', currentAttribute()};
}

// Echoes a typed line until Enter; `first` is a key already read, or none.
std::string Console::readReply(Key first) {
  std::string reply;
  replyCut_ = false;
  grid_.cursorVisible = true;
  for (Key key = first.isNone() ? readKey() : first;; key = readKey()) {
    if (key == keys::Enter) break;
    if (key == keys::Backspace) {
      if (!reply.empty()) {
        reply.pop_back();
        cursorBack();
      }
    } else if (key.kind == Key::Kind::Plain && key.code >= 32 && reply.size() == kReplyLimit) {
      replyCut_ = true;
    } else if (key.kind == Key::Kind::Plain && key.code >= 32) {
      reply += static_cast<char>(key.code);
      write(std::string_view(&reply.back(), 1));
    }
  }
  grid_.cursorVisible = false;
  newLine();
  return reply;
}

// A refused reply is taken off the screen again, and "Redo from start" stands at the
// reply's place until the next key; the reply is then typed at the same place. The
// shell asks for numbers inside its panels, where a new line would break the frame.
int16_t Console::readInteger() { return readInteger(-32768, 32767); }

int16_t Console::readInteger(int16_t low, int16_t high) {
  const ScreenGrid before = grid_;
  const bool wrapBefore = wrapPending_;
  Key first = Key::none();
  for (;;) {
    const auto value = parseInteger(readReply(first));
    if (value && *value >= low && *value <= high) return *value;
    grid_ = before;
    const int column = std::min(grid_.cursorColumn, kColumns - int(kRedoMessage.size()) + 1);
    moveTo(grid_.cursorRow, column);
    write(kRedoMessage);
    beep();
    first = readKey();
    grid_ = before;
    wrapPending_ = wrapBefore;
  }
}

std::string Console::readText() { return readReply(Key::none()); }

// The field's cells: the reply's end, then blanks; the cursor just after the reply, or
// on the last cell once the reply fills the field.
void Console::showField(int row, int column, int cells, std::string_view reply) {
  const std::size_t room = std::size_t(cells - 1);
  if (reply.size() > room) reply.remove_prefix(reply.size() - room);
  for (int i = 0; i < cells; ++i) {
    const char c = std::size_t(i) < reply.size() ? reply[std::size_t(i)] : ' ';
    grid_.at(row, column + i) = Cell{static_cast<uint8_t>(c), currentAttribute()};
  }
  grid_.cursorRow = row;
  grid_.cursorColumn = column + int(reply.size());
  wrapPending_ = false;
}

std::string Console::readField(int lastColumn, FieldKeys* extra) {
  takeOver();
  const int row = grid_.cursorRow;
  const int column = grid_.cursorColumn;
  const int cells = std::max(1, std::min(lastColumn, kColumns) - column + 1);
  std::string reply;
  replyCut_ = false;
  grid_.cursorVisible = true;
  showField(row, column, cells, reply);
  for (Key key = readKey(); key != keys::Enter; key = readKey()) {
    if (key == keys::Esc) {
      reply.clear();
      showField(row, column, cells, reply);
      break;
    }
    if (extra && (key == keys::Tab || key.kind == Key::Kind::Extended)) {
      if (std::optional<std::string> replaced = extra->onKey(key, reply)) {
        reply = std::move(*replaced);
        if (reply.size() > kReplyLimit) reply.resize(kReplyLimit);
      }
    } else if (key == keys::Backspace) {
      if (!reply.empty()) reply.pop_back();
    } else if (key.kind == Key::Kind::Plain && key.code >= 32) {
      if (reply.size() < kReplyLimit) reply += static_cast<char>(key.code);
      else replyCut_ = true;
    }
    showField(row, column, cells, reply);
  }
  grid_.cursorVisible = false;
  return reply;
}

void Console::beep() { backend_->beep(); }

void Console::setTitle(std::string_view title) { backend_->setTitle(title); }

void Console::flush() {
  if (!takenOver_) return;
  backend_->present(grid_);
  shown_ = true;
}

void Console::suspend() { backend_->suspend(grid_); }

void Console::resume() { backend_->resume(); }

// A backend that shows no program output has only the grid to show the prompt in.
void Console::holdProgramOutput(std::string_view prompt) {
  if (backend_->holdProgramOutput(prompt)) return;
  writeLine(prompt);
  readKey();
}

}  // namespace zem
