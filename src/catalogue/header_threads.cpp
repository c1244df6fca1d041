#include "catalogue/header_threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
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

// The helpers run on stacks of the process's own, made once: glibc gives the pages of a
// stack it made back to the kernel as its thread ends, and while the process's other
// threads still run that costs a round of interrupts to every core they are on (the first
// screen of 1,000 songs came 7 % sooner without it). A helper's calls are shallow.
constexpr size_t kHelperStackBytes = 512 * 1024;

// The stacks lie side by side, each with a page at its low end that may not be touched: a
// helper that ran past its stack stops there instead of writing over the next one's.
class HelperStacks {
 public:
  // Held while one run uses the stacks.
  std::unique_lock<std::mutex> take() { return std::unique_lock(inUse_); }

  // Where helper `helper` runs, or nothing when the memory could not be had (it then runs
  // on a stack of glibc's).
  struct Stack {
    void* lowest = nullptr;
    size_t bytes = 0;
  };
  Stack stack(unsigned helper) {
    if (!mapped_) map();
    if (base_ == nullptr) return {};
    char* slot = base_ + size_t{helper} * kHelperStackBytes;
    return {slot + guard_, kHelperStackBytes - guard_};
  }

 private:
  // Only the pages a helper touches are ever taken.
  void map() {
    mapped_ = true;
    guard_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* at = mmap(nullptr, kMostHeaderThreads * kHelperStackBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (at == MAP_FAILED) return;
    base_ = static_cast<char*>(at);
    for (unsigned helper = 0; helper < kMostHeaderThreads; ++helper)
      mprotect(base_ + size_t{helper} * kHelperStackBytes, guard_, PROT_NONE);
  }

  std::mutex inUse_;
  bool mapped_ = false;
  char* base_ = nullptr;
  size_t guard_ = 0;
};

HelperStacks& helperStacks() {
  static HelperStacks stacks;
  return stacks;
}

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
  HelperStacks& stacks = helperStacks();
  auto held = stacks.take();
  auto helperMain = [](void* chunks) -> void* {
    takeOwnDescriptorTable();  // its opens and closes then wait on no other's
    static_cast<ChunkedRun*>(chunks)->runChunksToTheEnd();
    return nullptr;
  };
  std::vector<pthread_t> helpers;
  helpers.reserve(threads - 1);
  // Starting a thread takes about as long as a chunk: the caller runs one after each, so
  // that the items get under way at once. A thread that cannot be had leaves its share
  // to the others.
  for (unsigned t = 1; t < threads && t < kMostHeaderThreads; ++t) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (auto stack = stacks.stack(t); stack.lowest != nullptr)
      pthread_attr_setstack(&attributes, stack.lowest, stack.bytes);
    pthread_t helper;
    const bool started = pthread_create(&helper, &attributes, helperMain, &run) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) break;
    helpers.push_back(helper);
    if (!run.runNextChunk()) break;
    run.tellDone(reached, false);
  }
  // Then it goes on with the rest, and between its chunks tells what is done.
  while (run.runNextChunk()) run.tellDone(reached, false);
  while (!run.allTold()) run.tellDone(reached, true);
  for (pthread_t helper : helpers) pthread_join(helper, nullptr);
}

}  // namespace zem
