// The terminal backend's setup from the environment.
#include "console/terminal_setup.h"

#include <cstdlib>

namespace zem {

TerminalSetup terminalSetupFromEnvironment(bool continuingCycle) {
  TerminalSetup setup;
  setup.colours = colourDepthFor(std::getenv("COLORTERM"), std::getenv("TERM"));
  const char* size = std::getenv(kTerminalSizeVariable);
  if (continuingCycle && size) setup.startSize = parseTerminalSize(size);
  return setup;
}

}  // namespace zem
