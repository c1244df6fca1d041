// F1 in the file list: every key of the shell in a box over the list, until any key.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.h"

namespace zem {

// The lines of the box, at most 44 cells each.
const std::vector<std::string_view>& keyHelpLines();

// Draws the lines over the list, waits for one key and puts back what was covered.
void showKeyHelp(Console& console);

}  // namespace zem
