// The headless backend: a key script in, screen files out.
#include "console/headless_backend.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "console/cp437.h"

namespace zem {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array<NamedKey, 14> kNamedKeys = {{
    {"up", keys::Up},
    {"down", keys::Down},
    {"left", keys::Left},
    {"right", keys::Right},
    {"home", keys::Home},
    {"end", keys::End},
    {"pgup", keys::PgUp},
    {"pgdn", keys::PgDn},
    {"tab", keys::Tab},
    {"enter", keys::Enter},
    {"esc", keys::Esc},
    {"space", keys::Space},
    {"backspace", keys::Backspace},
    {"f1", keys::F1},
}};

// A script that only polls once its keys are gone would otherwise never end.
constexpr long kEmptyPollLimit = 1'000'000;

// The backend whose screen the exit hook writes.
HeadlessBackend* exitHookTarget = nullptr;

// An atexit function takes no argument, so the backend is reached through exitHookTarget, which is
// null once that backend has finished or been destroyed.
void writeScreenAtExit() {
  if (exitHookTarget) exitHookTarget->finish();
}

// The cast to unsigned char matters: std::tolower is undefined for negative char values, which
// bytes above 0x7F can be.
std::string lowered(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool appendWord(std::string_view word, std::vector<ScriptStep>& steps) {
  const std::string name = lowered(word);
  if (name == "dump") {
    steps.push_back({true, Key::none()});
    return true;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) {
      steps.push_back({false, named.key});
      return true;
    }
  }
  return false;
}

}  // namespace

// A quote opens a text only at the start of a token. So "a b"Enter needs no blank after the
// closing quote, while Up"x" is read as one unknown word. One bad token discards all the steps
// parsed before it.
std::optional<std::vector<ScriptStep>> parseKeyScript(std::string_view text,
                                                      std::string& error) {
  std::vector<ScriptStep> steps;
  std::size_t at = 0;
  while (at < text.size()) {
    if (isSeparator(text[at])) {
      ++at;
    } else if (text[at] == '"') {
      const std::size_t close = text.find('"', at + 1);
      if (close == std::string_view::npos) {
        error = "unterminated text: " + std::string(text.substr(at));
        return std::nullopt;
      }
      // Each byte becomes one key, so a character of several bytes gives several keys, and an
      // empty text gives none.
      for (const char c : text.substr(at + 1, close - at - 1)) {
        steps.push_back({false, Key::plain(static_cast<uint8_t>(c))});
      }
      at = close + 1;
    } else {
      std::size_t end = at;
      while (end < text.size() && !isSeparator(text[end])) ++end;
      if (!appendWord(text.substr(at, end - at), steps)) {
        error = "unknown key: " + std::string(text.substr(at, end - at));
        return std::nullopt;
      }
      at = end;
    }
  }
  return steps;
}

std::string formatScreen(const ScreenGrid& grid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "rows=" + std::to_string(grid.rows) + " cursor=" +
                    std::to_string(grid.cursorRow) + "," + std::to_string(grid.cursorColumn) +
                    "\n";
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      // A glyph takes one to three bytes, so a line holds 80 glyphs but not always 80 bytes.
      appendUtf8(out, cp437ToUnicode(grid.at(row, column).character));
    }
    out += '\n';
  }
  out += "--\n";
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      const uint8_t attribute = grid.at(row, column).attribute;
      // High digit first: attribute 0x4f gives "4f".
      out += kHex[attribute >> 4];
      out += kHex[attribute & 15];
    }
    out += '\n';
  }
  return out;
}

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script, std::string screenPath)
    : script_(std::move(script)), screenPath_(std::move(screenPath)) {
  // The static registers the hook once per process, however many backends are made; the newest one
  // becomes its target.
  static const bool hookRegistered = std::atexit(writeScreenAtExit) == 0;
  (void)hookRegistered;
  exitHookTarget = this;
}

// Without this the hook would call into a destroyed object. A later backend may have taken the
// target over, and then it stays.
HeadlessBackend::~HeadlessBackend() {
  if (exitHookTarget == this) exitHookTarget = nullptr;
}

void HeadlessBackend::streamText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void HeadlessBackend::present(const ScreenGrid& grid) { presented_ = grid; }

// Dumps run only when a key is asked for, so they show the screen as it is at that moment. A Dump
// after the last key runs only if the program asks for another. The number goes up only when a
// file is written.
bool HeadlessBackend::advanceToKey() {
  while (next_ < script_.size() && script_[next_].dump) {
    ++next_;
    if (!screenPath_.empty()) writeScreen(screenPath_ + "." + std::to_string(++dumps_));
  }
  return next_ < script_.size();
}

Key HeadlessBackend::pollKey() {
  if (advanceToKey()) return script_[next_++].key;
  // With the script empty, the first 999,999 polls return none and the 1,000,000th ends the
  // program.
  if (++emptyPolls_ >= kEmptyPollLimit) exhausted();
  return Key::none();
}

Key HeadlessBackend::waitKey() {
  // exhausted() does not return, so the index below stays inside the script.
  if (!advanceToKey()) exhausted();
  return script_[next_++].key;
}

void HeadlessBackend::continueAt(ScriptPlace place, std::string placePath) {
  // A place beyond the end counts as a script with no steps left. Restored dumps keep the
  // numbering going: after 2, the next file is FILE.3.
  next_ = std::min(place.next, script_.size());
  dumps_ = place.dumps;
  placePath_ = std::move(placePath);
}

void HeadlessBackend::keepPlaceForRestart() {
  if (placePath_.empty()) return;
  std::ofstream file(placePath_, std::ios::trunc);
  // Step index, then dump count: "5 2" means five steps done and two dumps written.
  file << next_ << ' ' << dumps_ << '\n';
}

// std::exit does not destroy local objects, so the screen is written here first; finish() also
// clears the target, leaving the exit hook nothing to do.
void HeadlessBackend::exhausted() {
  finish();
  std::fflush(stdout);
  std::exit(kKeysExhaustedStatus);
}

void HeadlessBackend::shutdown(const ScreenGrid& grid) {
  // The copy is taken before live_ is dropped, since screen() prefers the attached grid; finish()
  // then writes this final state.
  presented_ = grid;
  live_ = nullptr;
  finish();
}

// Shutdown, exhausted keys and the exit hook can all arrive here; finished_ lets only the first
// one write.
void HeadlessBackend::finish() {
  if (finished_) return;
  finished_ = true;
  if (exitHookTarget == this) exitHookTarget = nullptr;
  if (!screenPath_.empty()) writeScreen(screenPath_);
}

void HeadlessBackend::writeScreen(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << formatScreen(screen());
}

}  // namespace zem
