// A console backend without a terminal, for automation: keys come from a script file,
// and the screen is written to a file at every Dump and when the program ends.
//
// Script: tokens separated by blanks or line ends. Key names (any case): Up Down Left
// Right Home End PgUp PgDn Tab Enter Esc Space Backspace F1; a text in double quotes, typed
// character by character (it may hold blanks); Dump, which writes the screen.
//
// Screen file: "rows=N cursor=R,C", N lines of 80 cells as UTF-8 glyphs, "--", then N
// lines of 160 lowercase hex digits, two per cell's attribute. The k-th Dump writes
// FILE.k (k from 1); the end of the program writes FILE.
//
// When a key is wanted and the script has none left, the screen is written and the
// program exits with status 3. pollKey answers none then, but a program that keeps on
// polling an empty script is ended the same way rather than left spinning.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_backend.h"

namespace zem {

inline constexpr int kKeysExhaustedStatus = 3;

struct ScriptStep {
  bool dump = false;
  Key key;  // when not a dump
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

// The steps of a key script, or nothing with `error` set on a token it does not know.
std::optional<std::vector<ScriptStep>> parseKeyScript(std::string_view text,
                                                      std::string& error);

std::string formatScreen(const ScreenGrid& grid);

// How far a script has run: the next step, and the dumps written so far.
struct ScriptPlace {
  std::size_t next = 0;
  int dumps = 0;
};

class HeadlessBackend : public ConsoleBackend {
 public:
  // `screenPath` empty: the screen is not written anywhere.
  HeadlessBackend(std::vector<ScriptStep> script, std::string screenPath);
  ~HeadlessBackend() override;

  void streamText(std::string_view text) override;
  void present(const ScreenGrid& grid) override;
  Key pollKey() override;
  Key waitKey() override;
  void beep() override {}
  void suspend(const ScreenGrid& grid) override { present(grid); }
  void resume() override {}
  void shutdown(const ScreenGrid& grid) override;
  void attach(const ScreenGrid* grid) override { live_ = grid; }
  // Writes the place into the file named by continueAt.
  void keepPlaceForRestart() override;

  // Starts the script at `place`; keepPlaceForRestart writes to `placePath`.
  void continueAt(ScriptPlace place, std::string placePath);

  // Writes FILE once: at shutdown, or from the exit hook when the program calls exit.
  void finish();

 private:
  const ScreenGrid& screen() const { return live_ ? *live_ : presented_; }
  void writeScreen(const std::string& path) const;
  // Runs the dumps before the next key; false when the script has no key left.
  bool advanceToKey();
  [[noreturn]] void exhausted();

  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  std::string screenPath_;
  std::string placePath_;
  int dumps_ = 0;
  long emptyPolls_ = 0;
  bool finished_ = false;
  ScreenGrid presented_;
  const ScreenGrid* live_ = nullptr;
};

}  // namespace zem
