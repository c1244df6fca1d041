#include "platform/own_descriptor_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "testing/temp_dir.h"

namespace zem {
namespace {

// The lock another process sees on `fd`'s file: F_UNLCK when there is none.
short lockSeenByAnotherProcess(int fd) {
  pid_t child = fork();
  if (child == 0) {
    struct flock asked{};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    _exit(fcntl(fd, F_GETLK, &asked) == 0 ? asked.l_type : 100);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<short>(WIFEXITED(status) ? WEXITSTATUS(status) : 101);
}

// The thread opens through a descriptor it found in its copy; what it opens and closes
// is its own: the process's table neither gains its file nor loses the descriptor the
// thread closed, nor the record lock set through it.
TEST(OwnDescriptorTable, AThreadOpensAndClosesInItsCopyAlone) {
  testing::TempDir temp;
  temp.write("song.mod", "abc");
  temp.write("store.db", "locked");
  const int folder = open(temp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int store = open((temp.path() / "store.db").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_GE(store, 0);
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(store, F_SETLK, &lock), 0);

  bool took = false;
  int opened = -1;
  std::string read;
  std::thread([&] {
    took = takeOwnDescriptorTable();
    opened = openat(folder, "song.mod", O_RDONLY | O_CLOEXEC);
    char bytes[3];
    if (opened >= 0 && pread(opened, bytes, 3, 0) == 3) read.assign(bytes, 3);
    close(store);  // the copy's: shared, this would close the process's and drop its lock
  }).join();

  ASSERT_TRUE(took);
  EXPECT_EQ(read, "abc");
  ASSERT_GE(opened, 0);
  struct stat thread{}, song{};
  ASSERT_EQ(stat((temp.path() / "song.mod").c_str(), &song), 0);
  EXPECT_TRUE(fstat(opened, &thread) != 0 || thread.st_ino != song.st_ino)
      << "the thread's file went with its table";
  EXPECT_EQ(fcntl(store, F_GETFD), FD_CLOEXEC);
  EXPECT_EQ(lockSeenByAnotherProcess(store), F_WRLCK);
  close(store);
  close(folder);
}

}  // namespace
}  // namespace zem
