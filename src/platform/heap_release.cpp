#include "platform/heap_release.h"

#include <malloc.h>

namespace zem {

// Setting the threshold fixes it: glibc would otherwise raise it to the largest block
// freed so far, and the next lists of that size would stay in the heap once freed.
void returnLargeBlocksWhenFreed() {
  constexpr int kLargeBlock = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kLargeBlock);
}

}  // namespace zem
