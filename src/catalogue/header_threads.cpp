#include "catalogue/header_threads.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zem {
namespace {

// Files for each thread: fewer, and waking one costs more than it saves.
constexpr size_t kFilesPerThread = 160;
// Past a few threads the opens and closes of one process wait on each other in the kernel.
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

// Every signal blocked on the calling thread while it lives, so that the threads it starts
// leave all signals to the program's own thread.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

// A thread left to run on its own; false when the system would give none.
template <typename Body>
bool startedThread(Body body) {
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// A helper's own table of descriptors. The kernel takes one lock of a process's table for
// every open and close, and eight threads opening and closing files side by side wait on
// it (a folder of 10,000 songs read a tenth slower). A helper's table starts as a copy of
// the process's and keeps only the standard three of it: a copy of any other, of the
// home's lock say, would keep what it names open after the program closed it. A run's
// directory is taken in from the process's table through a descriptor of the process
// itself, so that it is the very directory the run read, whatever its path names now.
namespace own_table {

// Through syscall(): the C library's declarations of these lack C linkage.
int pidfdOpen(pid_t process) { return static_cast<int>(syscall(SYS_pidfd_open, process, 0)); }
int pidfdGetfd(int process, int number) {
  return static_cast<int>(syscall(SYS_pidfd_getfd, process, number, 0));
}

// Whether a thread can take a descriptor of the process's table into its own.
bool canTakeIn() {
  int self = pidfdOpen(getpid());
  if (self < 0) return false;
  int copy = pidfdGetfd(self, self);
  if (copy >= 0) close(copy);
  close(self);
  return copy >= 0;
}

bool take() {
  if (unshare(CLONE_FILES) != 0) return false;
  close_range(3, ~0U, 0);
  return true;
}

// Descriptor `number` of the process's table at the same number in the calling thread's.
bool takeIn(int number) {
  int self = pidfdOpen(getpid());
  if (self < 0) return false;
  int copy = pidfdGetfd(self, number);
  close(self);
  if (copy < 0) return false;
  if (copy == number) return true;
  const bool placed = dup3(copy, number, O_CLOEXEC) == number;
  close(copy);
  return placed;
}

}  // namespace own_table

// The helpers, started once and kept: starting a thread costs as long as several files,
// and one that ends gives its stack back to the kernel, a round of interrupts to every
// core the others run on. Between runs they wait, with every signal blocked, so that
// signals reach the program's own thread. A run may have fewer helpers than it asks for
// when the system would give no more.
class HelperPool {
 public:
  // At least `wanted` helpers, as far as they can be had.
  void start(unsigned wanted) {
    std::lock_guard starting(starting_);
    if (!anyStarted()) ownTables_ = own_table::canTakeIn();
    SignalsBlocked blocked;  // the helpers take the mask as it is
    while (started_.load() < wanted) {
      const unsigned helper = started_.load();
      if (!startedThread([this, helper] { serve(helper); })) break;
      started_.fetch_add(1);
    }
  }

  // Runs the chunks on up to `helpers` of the helpers, the caller telling `reached`
  // meanwhile, and returns once every helper asked is done with them.
  void run(ChunkedRun& chunks, unsigned helpers, const std::function<void(size_t)>& reached,
           int directory) {
    std::lock_guard oneRunAtATime(running_);
    start(helpers);
    helpers = std::min(helpers, started_.load());
    {
      std::lock_guard posted(job_);
      chunks_ = &chunks;
      directory_ = directory;
      asked_ = helpers;
      busy_.store(helpers);
      ++round_;
    }
    wake_.notify_all();
    while (chunks.runNextChunk()) chunks.tellDone(reached, false);
    while (!chunks.allTold()) chunks.tellDone(reached, true);
    // The helpers asked are past their last chunk, or about to find there is none.
    for (unsigned left = busy_.load(); left != 0; left = busy_.load()) busy_.wait(left);
  }

 private:
  void serve(unsigned helper) {
    // Without a table of its own a helper shares the process's, and needs take in nothing.
    const bool own = ownTables_ && own_table::take();
    uint64_t seen = 0;
    for (;;) {
      std::unique_lock posted(job_);
      wake_.wait(posted, [&] { return round_ != seen; });
      seen = round_;
      if (helper >= asked_) continue;
      ChunkedRun& chunks = *chunks_;
      const int directory = directory_;
      posted.unlock();
      // A directory it could not take in leaves its share to the others.
      if (!own || directory < 0 || own_table::takeIn(directory)) chunks.runChunksToTheEnd();
      if (own && directory >= 0) close(directory);
      busy_.fetch_sub(1);  // the last it touches of the run
      busy_.notify_one();
    }
  }

  bool anyStarted() const { return started_.load() != 0; }

  std::mutex running_;
  std::mutex starting_;
  std::atomic<unsigned> started_{0};
  std::mutex job_;
  std::condition_variable wake_;
  bool ownTables_ = false;        // under starting_, before the first helper starts
  ChunkedRun* chunks_ = nullptr;  // under job_
  int directory_ = -1;            // under job_
  unsigned asked_ = 0;            // under job_
  uint64_t round_ = 0;            // under job_
  std::atomic<unsigned> busy_{0};
};

// Never destroyed: its threads wait on it until the program ends.
HelperPool& helperPool() {
  static HelperPool* const pool = new HelperPool;
  return *pool;
}

unsigned mostHelpers() { return std::min(usableCores(), kMostHeaderThreads) - 1; }

}  // namespace

void startHeaderThreads() {
  if (mostHelpers() == 0) return;
  SignalsBlocked blocked;
  startedThread([] { helperPool().start(mostHelpers()); });
}

unsigned headerThreadsFor(size_t files) {
  const size_t wanted = std::max<size_t>(1, files / kFilesPerThread);
  return static_cast<unsigned>(std::min<size_t>({wanted, usableCores(), kMostHeaderThreads}));
}

void runInOrder(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                const std::function<void(size_t)>& reached, int directory) {
  if (threads <= 1) {
    for (size_t item = 0; item < count; ++item) {
      reached(item + 1);
      work(item);
    }
    return;
  }
  ChunkedRun chunks(count, work);
  helperPool().run(chunks, std::min(threads, kMostHeaderThreads) - 1, reached, directory);
}

}  // namespace zem
