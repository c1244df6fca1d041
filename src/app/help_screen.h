// The screen of the -? and -h options.
#pragma once

#include "console/console.h"

namespace zem {

void showHelpScreen(Console& console);

}  // namespace zem
