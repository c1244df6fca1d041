// How the process's heap gives memory back. A folder of 32,767 files is read into a
// few lists of megabytes that live only while it is named: held apart from the heap,
// each goes back to the system the moment it is freed, instead of staying resident for
// the rest of the run.
#pragma once

namespace zem {

// Blocks from 128 KiB up are mapped on their own and unmapped when freed, and the heap's
// free top is given back from that size on. Called once, before the first folder is read.
void returnLargeBlocksWhenFreed();

}  // namespace zem
