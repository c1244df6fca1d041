// The swapper's cycle. The shell, swapping out for the first time, exports
// VORIREVA_SHELL (the host path of the shell) and replaces itself with the swapper. Then:
//
//   1. No ZSWAP.BAT in the current directory: the cycle ends.
//   2. Read ZSWAP.BAT and delete it before running it, so that whatever happens next it
//      is never run twice; run its lines through the interpreter.
//   3. Start the shell again (no arguments, same directory) and wait for it.
//   4. Go on at 1 only when the shell exited normally with status 0, a new ZSWAP.BAT
//      exists and VORIREVA.CFG does not hold swapCount 0 (the quit writes 0 and deletes
//      the batch). A crash, a kill or any other status ends the cycle.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dos_file_system.h"
#include "platform/interpreter.h"

namespace zem {

// Runs the cycle with `shell` as the program to restart; the exit status of the swapper.
int runSwapCycle(DosFileSystem& files, Interpreter& interpreter,
                 const std::filesystem::path& shell);

// The swapper program: the shell from VORIREVA_SHELL, the cycle in the current directory.
int runSwapper();

}  // namespace zem
