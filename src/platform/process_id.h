// The id of this process, for names that must differ between programs running at once.
#pragma once

#include <cstdint>

namespace zem {

uint32_t currentProcessId();

}  // namespace zem
