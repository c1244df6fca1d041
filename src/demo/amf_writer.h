// The DSMI Advanced Music Format module ("AMF" and version 14): up to 32 channels,
// patterns of any length built from shared tracks of note, instrument and volume events.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeAmf(const Song& song);

}  // namespace zem::demo
