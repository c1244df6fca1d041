// Makes the program's console: headless when VORIREVA_KEYS names a key script (the
// screen goes to VORIREVA_SCREEN, if set), else the terminal on stdin and stdout.
// A key script that cannot be read or parsed ends the program with status 2.
//
// A scripted run that swaps out keeps its place in FILE.place (keepPlaceForRestart);
// the run started again after the player goes on from there when `continueScript` is
// set, so a script plays through the swapper and never starts over. A terminal run then
// takes the user's terminal size from before the swap-out, to give it back at the end.
#pragma once

#include <memory>

#include "console/console.h"

namespace zem {

inline constexpr int kBadKeyScriptStatus = 2;

std::unique_ptr<Console> makeConsole(bool continueScript = false);

// True when makeConsole would draw in a terminal but has none to draw in: stdin or
// stdout is no terminal, or TERM names none that takes escape sequences (unset, dumb).
bool noTerminalToDrawIn();

}  // namespace zem
