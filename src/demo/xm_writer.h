// The FastTracker II module: packed patterns, one sample per instrument, delta samples.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeXm(const Song& song);

}  // namespace zem::demo
