#include "catalogue/header_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/own_descriptor_table.h"

namespace zem {
namespace {

// Files for each thread: fewer, and starting one costs more than it saves (measured on
// the first screen of 1,000 songs: 6 threads beat 2, 3, 4, 5 and 8).
constexpr size_t kFilesPerThread = 160;
// Past a few threads the opens and closes of one process wait on each other's table of
// descriptors in the kernel.
constexpr unsigned kMostHeaderThreads = 8;
// Items a thread takes at a time: few enough that the progress moves on smoothly, enough
// that taking them is no cost.
constexpr size_t kChunkItems = 16;

// The cores this process may run on (a taskset or a container may leave it fewer than the
// machine has).
unsigned usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// The chunks are taken in order by whichever thread is free; each says when it is done.
class ChunkedRun {
 public:
  ChunkedRun(size_t count, const std::function<void(size_t)>& work)
      : count_(count), work_(work), done_((count + kChunkItems - 1) / kChunkItems) {}

  // Takes and runs the next chunk; false when none was left.
  bool runNextChunk() {
    const size_t chunk = next_.fetch_add(1, std::memory_order_relaxed);
    if (chunk >= done_.size()) return false;
    const size_t end = std::min(count_, (chunk + 1) * kChunkItems);
    for (size_t item = chunk * kChunkItems; item < end; ++item) work_(item);
    done_[chunk].store(true, std::memory_order_release);
    done_[chunk].notify_one();
    return true;
  }

  void runChunksToTheEnd() {
    while (runNextChunk()) {
    }
  }

  // Tells reached() of every item of the chunks done in order so far; with `wait`, waits
  // for the next chunk first.
  void tellDone(const std::function<void(size_t)>& reached, bool wait) {
    if (wait && told_ < done_.size()) done_[told_].wait(false, std::memory_order_acquire);
    while (told_ < done_.size() && done_[told_].load(std::memory_order_acquire)) {
      const size_t end = std::min(count_, (told_ + 1) * kChunkItems);
      for (size_t item = told_ * kChunkItems; item < end; ++item) reached(item + 1);
      ++told_;
    }
  }

  bool allTold() const { return told_ == done_.size(); }

 private:
  const size_t count_;
  const std::function<void(size_t)>& work_;
  std::vector<std::atomic<bool>> done_;  // by chunk
  std::atomic<size_t> next_{0};          // the next chunk to take
  size_t told_ = 0;                      // chunks told of; the calling thread's own
};

}  // namespace

unsigned headerThreadsFor(size_t files) {
  const size_t wanted = std::max<size_t>(1, files / kFilesPerThread);
  return static_cast<unsigned>(std::min<size_t>({wanted, usableCores(), kMostHeaderThreads}));
}

void runInOrder(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                const std::function<void(size_t)>& reached) {
  if (threads <= 1) {
    for (size_t item = 0; item < count; ++item) {
      reached(item + 1);
      work(item);
    }
    return;
  }
  ChunkedRun run(count, work);
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    // Starting a thread takes about as long as a chunk: the caller runs one after each,
    // so that the items get under way at once. A thread that cannot be had leaves its
    // share to the others.
    for (unsigned t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back([&run] {
          takeOwnDescriptorTable();  // its opens and closes then wait on no other's
          run.runChunksToTheEnd();
        });
      } catch (const std::system_error&) {
        break;
      }
      if (!run.runNextChunk()) break;
      run.tellDone(reached, false);
    }
    // Then it goes on with the rest, and between its chunks tells what is done.
    while (run.runNextChunk()) run.tellDone(reached, false);
    while (!run.allTold()) run.tellDone(reached, true);
  }  // joined
}

}  // namespace zem
