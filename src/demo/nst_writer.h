// The 15-sample, 4-channel module of the early Soundtrackers, kept in .NST files: no
// signature, the order table straight after the 15 sample records.
#pragma once

#include <string>

#include "demo/song.h"

namespace zem::demo {

std::string writeNst(const Song& song);

}  // namespace zem::demo
