// The ScreamTracker 2 module: 4 channels, 31 sample records, 64-row patterns.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeStm(const Song& song);

}  // namespace zem::demo
