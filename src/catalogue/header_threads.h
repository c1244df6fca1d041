// The threads a folder's headers are read on. Each file costs an open, a stat, a read and
// a close, and a large folder is read faster when several of them are under way at once;
// a small one is not worth starting threads for.
#pragma once

#include <cstddef>
#include <functional>

namespace zem {

// Starts the helper threads in the background, so that the first large folder finds them
// waiting; runInOrder starts any that are missing.
void startHeaderThreads();

// How many threads read `files` headers: 1 (the caller alone) for a small folder, more
// for a larger one, never more than the cores this process may run on, nor than a few.
unsigned headerThreadsFor(size_t files);

// Runs work(0) .. work(count - 1), each once, on `threads` threads, the caller's among
// them, and returns when every item is done. Meanwhile the calling thread calls
// reached(k) for k = 1 .. count in order, none before the items ahead of item k - 1 are
// done: with several threads once item k - 1 is done too, with one just before work(k - 1),
// as a plain loop that tells before each item. The other threads are helpers kept for
// the whole program, one run at a time, each with a table of descriptors of its own where
// the system allows: `directory`, a descriptor work() opens files relative to (or -1), is
// taken into it at the same number for the run. A file work() opens there is closed there.
void runInOrder(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                const std::function<void(size_t)>& reached, int directory = -1);

}  // namespace zem
