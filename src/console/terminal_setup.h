// What the terminal backend learns from the environment before it starts: the colour
// depth the terminal takes, and, in a run that continues a swap cycle, the size the
// user's terminal had before the cycle began.
#pragma once

#include <optional>

#include "console/colour_palette.h"
#include "console/terminal_size.h"

namespace zem {

struct TerminalSetup {
  ColourDepth colours = ColourDepth::Ansi16;
  // Nothing: the size the terminal has when the backend is made.
  std::optional<TerminalSize> startSize;
};

// COLORTERM and TERM; kTerminalSizeVariable only when `continuingCycle`.
TerminalSetup terminalSetupFromEnvironment(bool continuingCycle);

}  // namespace zem
