// The spine of the shell: one loop over named states, from the first scan until the
// quit sequence or a swap-out ends the program.
#pragma once

#include "app/shell.h"

namespace zem {

enum class LoopState {
  Scan,          // count the directory, fresh catalogue, selection on entry 1, no tags
  MainScreen,    // frame, load the catalogue if it needs it, settings panel
  Page,          // the 40-row page around the selection
  KeyLoop,       // bar, one key, dispatch
  Panel,         // the settings panel has the keyboard
  Launch,        // launch screen; direct run or swap-out
  DirectRun,     // pendingCommand through the interpreter
  AfterCommand,  // tagged runs, archive rescan, list-file removal
  SwapOut,       // state and batch files, hand-over to the swapper
  Quit,          // swap counter 0, then the settings are saved
  SaveSettings,  // back into the swap-out when one is in progress, else the quit notice
  Ended,
};

// How the loop ended: the program's exit status, and whether the swapper is to take
// the shell's place (a swap-out with no swapper waiting for this run).
struct LoopEnd {
  int status = 0;
  bool startSwapper = false;
};

// Runs from SCAN to the end.
LoopEnd runMainLoop(Shell& shell);

}  // namespace zem
