// The Farandole Composer module: 16 channels, patterns of any length up to 256 rows.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeFar(const Song& song);

}  // namespace zem::demo
