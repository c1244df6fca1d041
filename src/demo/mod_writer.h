// The 31-sample, 4-channel "M.K." module.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeMod(const Song& song);

}  // namespace zem::demo
