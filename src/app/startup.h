// The entry of the program: companion-file checks, the command tail, the settings and
// effect names, the start directory, then the main loop.
#pragma once

namespace zem {

inline constexpr const char* kSwapperName = "ZEMSSWAP.COM";

// Returns the program's exit status.
int runShell(int argc, char** argv);

}  // namespace zem
