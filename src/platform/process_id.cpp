/*
 * Returns getpid's signed result as an unsigned 32-bit number.
 */
#include "platform/process_id.h"

#include <unistd.h>

namespace zem {

uint32_t currentProcessId() { return static_cast<uint32_t>(::getpid()); }

}  // namespace zem
