// The ScreamTracker 3 module: up to 32 channels, packed patterns, parapointers.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeS3m(const Song& song);

}  // namespace zem::demo
