// One DOS name, held in place: eight characters, a dot and three more at most. A folder
// of 32,767 files is named in a list of these, 13 bytes each. Kept aliases are checked
// for their length as they are read, so no name is ever cut.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/fixed_text.h"

namespace zem {

inline constexpr size_t kDosNameLength = 12;

using DosName = FixedText<kDosNameLength>;
using DosNames = std::vector<DosName>;

}  // namespace zem
