/*
 * Gives the calling thread a private descriptor table through Linux's unshare.
 */
#include "platform/own_descriptor_table.h"

#include <sched.h>

namespace zem {

bool takeOwnDescriptorTable() { return unshare(CLONE_FILES) == 0; }

}  // namespace zem
