#include "platform/home_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHandOverVariable = "VORIREVA_HOME_LOCK";

bool closesOnExec(int fd) { return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

// The lock works on the current directory; each test has a home of its own.
class HomeLockTest : public ::testing::Test {
 protected:
  HomeLockTest() : saved_(fs::current_path()) { fs::current_path(home_.path()); }
  ~HomeLockTest() override {
    fs::current_path(saved_);
    ::unsetenv(kHandOverVariable);
  }

  testing::TempDir home_;
  fs::path saved_;
};

TEST_F(HomeLockTest, OneSessionAtATimeAndFreeAgainWhenItEnds) {
  {
    HomeLock first = HomeLock::take();
    EXPECT_FALSE(first.inUse());
    EXPECT_TRUE(HomeLock::take().inUse());
    HomeLock moved = std::move(first);  // still held through the move
    EXPECT_TRUE(HomeLock::take().inUse());
  }
  EXPECT_FALSE(HomeLock::take().inUse());
  EXPECT_TRUE(fs::exists(kHomeLockFile));  // kept, so that every start locks the same file
}

// The hand-over opens the descriptor to the exec; the swapper closes it to its own
// children again. A number naming any other descriptor is left alone.
TEST_F(HomeLockTest, TheSwapperAdoptsOnlyTheHandedOverLock) {
  HomeLock lock = HomeLock::take();
  lock.handOverToSwapper();
  const char* named = std::getenv(kHandOverVariable);
  ASSERT_NE(named, nullptr);
  const int fd = std::atoi(named);
  EXPECT_FALSE(closesOnExec(fd));
  adoptHomeLock();
  EXPECT_TRUE(closesOnExec(fd));
  EXPECT_EQ(std::getenv(kHandOverVariable), nullptr);

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  for (const std::string& stale : {std::to_string(pipeEnds[0]), std::string("x7"), std::string("")}) {
    ::setenv(kHandOverVariable, stale.c_str(), 1);
    adoptHomeLock();
    EXPECT_FALSE(closesOnExec(pipeEnds[0])) << stale;
    EXPECT_EQ(std::getenv(kHandOverVariable), nullptr) << stale;
  }
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace zem
