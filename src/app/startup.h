// The entry of the program: the home's lock, companion-file checks, the command tail,
// the settings and effect names, the start directory, then the main loop.
#pragma once

namespace zem {

// Returns the program's exit status.
int runShell(int argc, char** argv);

}  // namespace zem
