// The command tail: the program's arguments joined with single blanks and upper-cased,
// then read word by word for options and the start directory.
#pragma once

#include <string>
#include <vector>

namespace zem {

struct CommandTail {
  int swapperDisabledWords = 0;  // "-NS" words read before any help word
  bool showHelp = false;
  std::string startDirectory;    // the path words joined without separators
};

std::string joinCommandTail(const std::vector<std::string>& arguments);
CommandTail parseCommandTail(std::string tail);

}  // namespace zem
