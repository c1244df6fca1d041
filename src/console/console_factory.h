// Makes the program's console: headless when VORIREVA_KEYS names a key script (the
// screen goes to VORIREVA_SCREEN, if set), else the terminal on stdin and stdout.
// A key script that cannot be read or parsed ends the program with status 2.
#pragma once

#include <memory>

#include "console/console.h"

namespace zem {

inline constexpr int kBadKeyScriptStatus = 2;

std::unique_ptr<Console> makeConsole();

}  // namespace zem
