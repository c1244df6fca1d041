// A song title held inside its catalogue entry: 24 bytes at most (no title rule makes a
// longer one), so that a list of 32,767 songs costs no allocation per title.
#pragma once

#include <cstddef>

#include "platform/fixed_text.h"

namespace zem {

inline constexpr size_t kTitleLength = 24;

using SongTitle = FixedText<kTitleLength>;

}  // namespace zem
