// The swapper's cycle. The shell, swapping out for the first time, exports
// VORIREVA_SHELL (the host path of the shell) and replaces itself with the swapper, which
// keeps the home's lock (home_lock.h) for as long as it runs. Then:
//
//   1. No ZSWAP.BAT in the current directory: the cycle ends.
//   2. Read ZSWAP.BAT and delete it before running it, so that whatever happens next it
//      is never run twice; run its lines through the interpreter.
//   3. Start the shell again (no arguments, same directory) with VORIREVA_SWAPPER set to
//      the swapper's process id, so that the shell knows a swapper waits for it, and
//      wait for it.
//   4. Go on at 1 only when the shell exited normally with status 0, a new ZSWAP.BAT
//      exists and VORIREVA.CFG does not hold swapCount 0 (the quit writes 0 and deletes
//      the batch). A crash, a kill or any other status ends the cycle, and the swapper
//      ends with the shell's status (128 + the signal for a kill).
#pragma once

#include <filesystem>
#include <string>

#include "platform/dos_file_system.h"
#include "platform/interpreter.h"

namespace zem {

inline constexpr const char* kSwapperProgram = "ZEMSSWAP.COM";
inline constexpr const char* kShellVariable = "VORIREVA_SHELL";
inline constexpr const char* kSwapperVariable = "VORIREVA_SWAPPER";

// Runs the cycle with `shell` as the program to restart; the exit status of the swapper.
int runSwapCycle(DosFileSystem& files, Interpreter& interpreter,
                 const std::filesystem::path& shell);

// The swapper program: the shell from VORIREVA_SHELL, the cycle in the current directory.
int runSwapper();

// True in a shell that a swapper started and waits for: its parent is the process
// named by VORIREVA_SWAPPER. A shell started any other way (also after a crash left
// the swap counter above 0) has no swapper to end into.
bool swapperWaits();

// The shell's process becomes the swapper of the current directory, with
// VORIREVA_SHELL naming the shell's own program. Returns only when the swapper cannot
// be found; the caller then ends as after any failed start.
void becomeSwapper(DosFileSystem& files);

}  // namespace zem
