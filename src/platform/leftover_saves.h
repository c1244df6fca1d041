// A save in progress writes a hidden temporary file beside its target; a process killed
// in the middle leaves it behind. The shell clears those of its current directory at
// start, so they never pile up.
#pragma once

namespace zem {

void removeLeftoverSaves();

}  // namespace zem
