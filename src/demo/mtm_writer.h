// The MultiTracker module: up to 32 channels, patterns made of shared 64-row tracks.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeMtm(const Song& song);

}  // namespace zem::demo
