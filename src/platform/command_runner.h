// Runs one DOS command line to its end, with the current directory unchanged. Its output
// appears on the console wherever the cursor stands. Returns the error level the line
// left (0 after success), so that a failure can be kept on the screen for the user.
#pragma once

#include <string>

namespace zem {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  virtual int runCommand(const std::string& line) = 0;
  // As runCommand, for the user's own file commands: a line that fails leaves its output
  // on the screen under "Press any key to return." until a key is pressed.
  virtual int runCommandHeld(const std::string& line) { return runCommand(line); }
};

}  // namespace zem
