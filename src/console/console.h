// Console: the single object through which the shell writes the 80-column text screen,
// reads its cells back and reads keys. It keeps the grid, the cursor and the current
// colours; a ConsoleBackend shows the grid (terminal or headless) and delivers keys.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console_backend.h"
#include "console/key.h"
#include "console/screen_grid.h"

namespace zem {

// What a prompt adds to its reply's line editing (completion, recalled replies).
class FieldKeys {
 public:
  virtual ~FieldKeys() = default;
  virtual std::optional<std::string> onKey(Key key, const std::string& reply) = 0;
};

class Console {
 public:
  explicit Console(std::unique_ptr<ConsoleBackend> backend);
  ~Console();  // shuts the backend down: the terminal is given back

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void setRows(int rows);  // 25, 43 or 50; clears the screen
  void clear();
  void setColours(int foreground, int background);
  void setForeground(int foreground);
  void setBackground(int background);
  void moveTo(int row, int column);
  void write(std::string_view text);  // code page 437 bytes, every byte a glyph
  void writeLine(std::string_view text = {});
  void writeNumber(int16_t value);  // " 5 ", "-4 "
  void writeNumberLine(int16_t value);
  void tabTo(int column);

  uint8_t cellCharacter(int row, int column) const;
  uint8_t cellAttribute(int row, int column) const;

  Key pollKey();
  Key readKey();  // blocks; no upper-casing (see waitKey in primitives.h)
  int16_t readInteger();
  // As readInteger, and a number outside low..high is refused the same way.
  int16_t readInteger(int16_t low, int16_t high);
  std::string readText();
  // The last reply read had characters typed past the 255 a reply holds, which were
  // dropped: a caller that must not keep a cut text refuses it.
  bool replyWasCut() const { return replyCut_; }
  // A reply typed at the cursor and shown only in the cells from there to `lastColumn`:
  // a longer one scrolls sideways with its end in view and comes back whole. Esc cancels,
  // blanking the field: the reply is empty. The cursor stays in the field.
  // `extra`, when given, is offered the keys a reply does not take itself (Tab and the
  // extended keys); the text it returns replaces the reply.
  std::string readField(int lastColumn, FieldKeys* extra = nullptr);
  void beep();
  // The terminal's title, given back as it was at the end (ConsoleBackend::setTitle).
  void setTitle(std::string_view title);

  int rows() const { return grid_.rows; }
  int cursorRow() const { return grid_.cursorRow; }
  int cursorColumn() const { return grid_.cursorColumn; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  const ScreenGrid& grid() const { return grid_; }

  // Shows the grid now (the backend sends only what changed).
  void flush();
  // Around an outside program that writes to the terminal itself.
  void suspend();
  void resume();
  // While suspended, after a program that failed: `prompt` and one key, with what the
  // program wrote still on the screen.
  void holdProgramOutput(std::string_view prompt);
  // Before the program ends to be started again (a swap-out).
  void keepPlaceForRestart() { backend_->keepPlaceForRestart(); }
  void setEndRequestHandler(std::function<void(EndRequest)> handler) {
    backend_->setEndRequestHandler(std::move(handler));
  }

 private:
  std::unique_ptr<ConsoleBackend> backend_;
  ScreenGrid grid_;
  int foreground_ = 7;
  int background_ = 0;
  bool takenOver_ = false;  // false while start-up text still streams to the terminal
  bool shutDown_ = false;
  bool shown_ = false;  // the backend has been given the grid to show
  // A character landed in column 80: the cursor stays there until the next character
  // moves it on, so an 80-character line followed by a line end fills exactly one row.
  bool wrapPending_ = false;
  bool replyCut_ = false;

  void takeOver();
  uint8_t currentAttribute() const;
  void putCharacter(uint8_t character);
  void newLine();
  void scrollUp();
  void cursorBack();
  std::string readReply(Key first);
  void showField(int row, int column, int cells, std::string_view reply);
};

}  // namespace zem
