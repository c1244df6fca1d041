// What survives from one state of the main loop to the next.
#pragma once

#include <cstdint>
#include <string>

namespace zem {

struct ShellState {
  std::string pendingCommand;  // the command being prepared, then the one last run
  std::string lastKey;         // letters upper-cased; an extended key is "\0" + scan code
  bool swapperDisabled = false;
  int32_t memoryAllowance = 56356;
  int16_t selectedIndex = 1;
  int16_t selectedRow = 1;
};

}  // namespace zem
