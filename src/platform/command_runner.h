// Runs one DOS command line to its end, with the current directory unchanged. Its output
// appears on the console wherever the cursor stands. The shell never looks at an exit
// status or at the output.
#pragma once

#include <string>

namespace zem {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  virtual void runCommand(const std::string& line) = 0;
};

}  // namespace zem
