// The terminal the window shows: a libvterm screen fed with the program's output,
// read back as code page 437 cells in the 16 DOS colours. It follows the programs'
// requests for 25, 43 or 50 rows, and turns key presses into the bytes a terminal sends.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zem::window {

inline constexpr int kWindowColumns = 80;

struct ScreenCell {
  uint8_t glyph = ' ';     // code page 437
  uint8_t foreground = 7;  // DOS colours 0..15
  uint8_t background = 0;
  friend bool operator==(ScreenCell, ScreenCell) = default;
};

struct CursorPlace {
  int row = 0;  // 0-based
  int column = 0;
  bool visible = true;
};

// The rows of a size request "ESC [ 8 ; rows ; columns t" when the window follows it:
// 25, 43 or 50 rows of 80 columns (columns left out or 0 mean as now).
std::optional<int> followedRows(const long* arguments, int count);

class VtermScreen {
 public:
  explicit VtermScreen(int rows);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);

  // Where the bytes for the program go: keys, and answers to the program's queries.
  void onOutput(std::function<void(std::string_view)> output) { output_ = std::move(output); }
  // Told after the screen took a new number of rows at the program's request, while the
  // bytes after the request are still to be read.
  void onRowsChanged(std::function<void(int rows)> changed) { rowsChanged_ = std::move(changed); }

  void pressKey(VTermKey key, VTermModifier modifiers);
  void typeCharacter(uint32_t character, VTermModifier modifiers);

  int rows() const { return rows_; }
  ScreenCell cell(int row, int column) const;  // 0-based
  CursorPlace cursor() const { return cursor_; }

  // True once after anything shown changed.
  bool takeDamage();
  // The title the program set, once after it changed.
  std::optional<std::string> takeTitle();

 private:
  static int onDamage(VTermRect rect, void* self);
  static int onMoveCursor(VTermPos position, VTermPos old, int visible, void* self);
  static int onProperty(VTermProp property, VTermValue* value, void* self);
  static int onUnrecognisedCsi(const char* leader, const long arguments[], int count,
                               const char* intermediates, char command, void* self);
  static void onVtermOutput(const char* bytes, std::size_t length, void* self);
  void setRows(int rows);
  uint8_t dosColour(VTermColor colour, bool foreground) const;

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  CursorPlace cursor_;
  bool damaged_ = true;
  std::optional<std::string> title_;
  std::function<void(std::string_view)> output_;
  std::function<void(int)> rowsChanged_;
};

}  // namespace zem::window
