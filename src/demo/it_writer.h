// The Impulse Tracker module in sample mode: packed patterns and signed samples.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeIt(const Song& song);

}  // namespace zem::demo
