#include "catalogue/header_threads.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/titles.h"
#include "platform/dos_file_system.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// Each item once, and each count told on the calling thread, in order, never before the
// items it stands for are done.
TEST(RunInOrder, RunsEveryItemOnceAndTellsEachCountInOrderOnTheCallingThread) {
  struct Case {
    size_t count;
    unsigned threads;
  };
  const std::vector<Case> cases = {{0, 4}, {1, 4}, {15, 3}, {16, 2}, {17, 4},
                                   {1000, 8}, {5, 1}, {40, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items on " + std::to_string(c.threads));
    std::vector<std::atomic<int>> runs(c.count);
    const auto caller = std::this_thread::get_id();
    std::vector<size_t> told;
    bool toldTooEarly = false;
    bool toldElsewhere = false;
    runInOrder(
        c.count, c.threads, [&](size_t item) { runs[item].fetch_add(1); },
        [&](size_t k) {
          toldElsewhere |= std::this_thread::get_id() != caller;
          // One thread tells before item k - 1, several once it is done.
          const size_t mustBeDone = c.threads == 1 ? k - 1 : k;
          for (size_t item = 0; item < mustBeDone; ++item) toldTooEarly |= runs[item].load() != 1;
          told.push_back(k);
        });
    for (size_t item = 0; item < c.count; ++item) EXPECT_EQ(runs[item].load(), 1) << item;
    std::vector<size_t> expected(c.count);
    for (size_t k = 1; k <= c.count; ++k) expected[k - 1] = k;
    EXPECT_EQ(told, expected);
    EXPECT_FALSE(toldTooEarly);
    EXPECT_FALSE(toldElsewhere);
  }
}

// The items really run side by side: the first one waits until a second thread is inside
// an item too, which a run on the calling thread alone would never see.
TEST(RunInOrder, SeveralThreadsRunItemsAtOnce) {
  std::atomic<int> inside{0};
  std::atomic<bool> metAnother{false};
  runInOrder(
      64, 4,
      [&](size_t item) {
        inside.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (item == 0 && inside.load() < 2 && std::chrono::steady_clock::now() < deadline)
          std::this_thread::yield();
        if (inside.load() >= 2) metAnother = true;
        inside.fetch_sub(1);
      },
      [](size_t) {});
  EXPECT_TRUE(metAnother);
}

size_t threadsOfThisProcess() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/task"),
                                           fs::directory_iterator()));
}

// The helpers are kept for the next run rather than started and ended for each.
TEST(RunInOrder, TheHelpersOfOneRunServeTheNext) {
  std::atomic<int> runs{0};
  runInOrder(256, 4, [&](size_t) { runs.fetch_add(1); }, [](size_t) {});
  const size_t after = threadsOfThisProcess();
  cpu_set_t cores;
  CPU_ZERO(&cores);
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  if (CPU_COUNT(&cores) > 1) EXPECT_GT(after, 1u);  // the helpers wait for the next run
  for (int again = 0; again < 3; ++again)
    runInOrder(256, 4, [&](size_t) { runs.fetch_add(1); }, [](size_t) {});
  EXPECT_EQ(threadsOfThisProcess(), after);
  EXPECT_EQ(runs.load(), 4 * 256);
}

// A helper's table keeps nothing of the program's but the standard three: a copy of a
// descriptor would keep what it names open, and a lock on it held, after the program
// closed it. (CTest runs each test in a process of its own, so the helpers start here.)
TEST(RunInOrder, AHelperKeepsNoDescriptorOfTheProgramOpen) {
  testing::TempDir temp;
  const std::string file = (temp.path() / "lock").string();
  int held = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  runInOrder(256, 8, [](size_t) {}, [](size_t) {});
  ::close(held);
  int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // the lock went with the program's own
  ::close(other);
}

TEST(HeaderThreadsFor, ASmallFolderIsReadOnOneThreadALargeOneOnAFew) {
  EXPECT_EQ(headerThreadsFor(0), 1u);
  EXPECT_EQ(headerThreadsFor(100), 1u);
  EXPECT_LE(headerThreadsFor(32767), 8u);
  EXPECT_LE(headerThreadsFor(1000), headerThreadsFor(32767));
}

// The real DOS file system; a reader that may fail one file, and that reads either
// through the folder (on several threads) or path by path (on one).
class FailingReader : public FolderReader {
 public:
  FailingReader(std::unique_ptr<FolderReader> inner, std::string failing)
      : inner_(std::move(inner)), failing_(std::move(failing)) {}
  std::optional<FileHeader> readHeader(const std::string& name, size_t count) override {
    if (name == failing_) return std::nullopt;  // as a file gone since the listing
    return inner_->readHeader(name, count);
  }
  bool readsInParallel() const override { return inner_->readsInParallel(); }
  int directoryDescriptor() const override { return inner_->directoryDescriptor(); }

 private:
  std::unique_ptr<FolderReader> inner_;
  std::string failing_;
};

class SongFolderFiles : public DosFileSystem {
 public:
  using DosFileSystem::DosFileSystem;
  std::unique_ptr<FolderReader> openFolder(const std::string& directory) override {
    auto inner = pathByPath ? FileSystem::openFolder(directory)
                            : DosFileSystem::openFolder(directory);
    lastReadsInParallel = inner->readsInParallel();
    return std::make_unique<FailingReader>(std::move(inner), "GONE.MOD");
  }
  bool pathByPath = false;
  bool lastReadsInParallel = false;
};

class Counts : public ReadingProgress {
 public:
  void show(int16_t count, int16_t total) override {
    seen.push_back(count);
    totals.push_back(total);
  }
  std::vector<int16_t> seen;
  std::vector<int16_t> totals;
};

std::string songName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "S%04d.MOD", k);
  return name;
}

// A title of its own and a size of its own for every song.
std::string songBytes(int k) {
  std::string bytes = "TITLE " + std::to_string(k);
  bytes.resize(static_cast<size_t>(26 + 1024 * (k % 7) + k % 1000), '\0');
  return bytes;
}

TEST(ParallelHeaders, AFolderReadOnSeveralThreadsGivesTheEntriesOfTheReadPathByPath) {
  constexpr int kSongs = 1100;
  if (headerThreadsFor(kSongs) < 2) GTEST_SKIP() << "one core: the folder is read on one";
  testing::TempDir temp;
  for (int k = 1; k <= kSongs; ++k) {
    // Lower-case host names, read through their DOS names.
    std::string host = songName(k);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    temp.write("mods/" + host, songBytes(k));
  }
  temp.write("mods/SHORT.MOD", "tiny");
  temp.write("mods/GONE.MOD", songBytes(9));
  temp.write("mods/README.TXT", "not a song");
  SongFolderFiles files{std::map<char, fs::path>{{'C', temp.path()}}};
  const int16_t total = kSongs + 2;

  auto read = [&](bool pathByPath, Counts& counts) {
    files.pathByPath = pathByPath;
    Catalogue catalogue;
    catalogue.currentPath = "C:\\MODS\\";
    EXPECT_TRUE(readCatalogue(catalogue, total, files, counts));
    EXPECT_EQ(files.lastReadsInParallel, !pathByPath);
    return catalogue;
  };
  Counts threaded, plain;
  const Catalogue onThreads = read(false, threaded);
  const Catalogue onePath = read(true, plain);

  ASSERT_EQ(onThreads.count(), total);
  ASSERT_EQ(onePath.count(), total);
  for (int k = 1; k <= total; ++k) {
    const auto& entry = onThreads.entry(k);
    EXPECT_EQ(entry.fileName, onePath.entry(k).fileName) << k;
    EXPECT_EQ(entry.songTitle, onePath.entry(k).songTitle) << k;
    EXPECT_EQ(entry.sizeKb, onePath.entry(k).sizeKb) << k;
  }
  // Listing order (byte order of the host names): GONE, SHORT, then the songs.
  EXPECT_EQ(onThreads.entry(1).fileName, "GONE.MOD");
  EXPECT_EQ(onThreads.entry(1).songTitle, std::string(24, ' '));
  EXPECT_EQ(onThreads.entry(1).sizeKb, 0);
  EXPECT_EQ(onThreads.entry(2).fileName, "SHORT.MOD");
  EXPECT_EQ(onThreads.entry(2).songTitle, "tiny" + std::string(20, ' '));
  EXPECT_EQ(onThreads.entry(2).sizeKb, 0);
  for (int k = 1; k <= kSongs; ++k) {
    const auto& entry = onThreads.entry(k + 2);
    ASSERT_EQ(entry.fileName, songName(k));
    std::string title = "TITLE " + std::to_string(k);
    title.resize(24, ' ');
    EXPECT_EQ(entry.songTitle, title) << k;
    EXPECT_EQ(entry.sizeKb, static_cast<int16_t>(songBytes(k).size() / 1024)) << k;
  }

  std::vector<int16_t> oneToN(total);
  for (int k = 1; k <= total; ++k) oneToN[k - 1] = static_cast<int16_t>(k);
  EXPECT_EQ(threaded.seen, oneToN);
  EXPECT_EQ(plain.seen, oneToN);
  EXPECT_EQ(threaded.totals, std::vector<int16_t>(total, total));
}

}  // namespace
}  // namespace zem
