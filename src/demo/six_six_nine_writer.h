// The Composer 669 module: 8 channels, a 108-byte song message holding the title, and a
// speed and a break row per pattern.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeSixSixNine(const Song& song);

}  // namespace zem::demo
