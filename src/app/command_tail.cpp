/*
 * Parsing consumes the joined tail from the front, one blank-separated word per pass, so an
 * argument that itself holds a blank is read as two words. Options match capitals only, which the
 * joining supplies.
 */
#include "app/command_tail.h"

namespace zem {

std::string joinCommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    if (!tail.empty()) tail += ' ';
    tail += argument;
  }
  for (char& c : tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return tail;
}

// Only the second and third characters of an option word count: -HELP is help, -NSX
// disables the swapper, -N does nothing.
CommandTail parseCommandTail(std::string remaining) {
  CommandTail result;
  for (;;) {
    // A tail of blanks alone becomes empty here, and the search for the next blank then ends the
    // loop.
    remaining.erase(0, remaining.find_first_not_of(' ') == std::string::npos
                           ? remaining.size()
                           : remaining.find_first_not_of(' '));
    if (!remaining.empty() && (remaining[0] == '-' || remaining[0] == '/')) {
      char second = remaining.size() > 1 ? remaining[1] : '\0';
      char third = remaining.size() > 2 ? remaining[2] : '\0';
      if (second == 'H' || second == '?') {
        result.showHelp = true;
        // Help ends the reading at once: "-? -NS" leaves the swapper count at 0.
        return result;
      }
      if (second == 'N' && third == 'S') ++result.swapperDisabledWords;
    } else if (!remaining.empty()) {
      result.startDirectory += remaining.substr(0, remaining.find(' '));
    }
    // Leading blanks are gone by now, so this blank ends the current word.
    size_t blank = remaining.find(' ');
    if (blank == std::string::npos) return result;
    remaining.erase(0, blank + 1);
  }
}

}  // namespace zem
