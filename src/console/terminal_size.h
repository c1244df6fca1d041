// The size of a real terminal: reading it, asking the terminal for another one, and
// carrying the size the user had across a swap-out, where the shell ends and a later
// run of it gives the terminal back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zem {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(TerminalSize, TerminalSize) = default;
};

// Holds the user's size while a swap cycle runs, as "COLUMNSxROWS" ("80x24").
inline constexpr const char* kTerminalSizeVariable = "VORIREVA_TERMINAL_SIZE";

// The size of the terminal on `fd`; nothing when it is no terminal or does not say.
std::optional<TerminalSize> terminalSize(int fd);

// xterm's window size request; terminals that cannot resize ignore it.
std::string sizeRequest(TerminalSize size);

std::string formatTerminalSize(TerminalSize size);
std::optional<TerminalSize> parseTerminalSize(std::string_view text);

}  // namespace zem
