// Terminal sizes; see terminal_size.h.
#include "console/terminal_size.h"

#include <sys/ioctl.h>

#include <charconv>

namespace zem {

namespace {

// Reads a terminal's size from the kernel and turns sizes into text and back. The "80x24" text
// puts columns first while TerminalSize and the resize request put rows first, so the two swap in
// formatting and parsing. A size that cannot be read gives nullopt.
constexpr int kLargestSide = 9999;

std::optional<int> parseSide(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end check refuses leftovers
  // such as the "24x" of "80x24x".
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kLargestSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TerminalSize> terminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  // A terminal whose size was never set can answer with zeros; that counts as unknown.
  if (size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

std::string sizeRequest(TerminalSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

std::string formatTerminalSize(TerminalSize size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

std::optional<TerminalSize> parseTerminalSize(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto columns = parseSide(text.substr(0, cross));
  const auto rows = parseSide(text.substr(cross + 1));
  if (!columns || !rows) return std::nullopt;
  return TerminalSize{*rows, *columns};
}

}  // namespace zem
