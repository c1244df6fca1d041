// The home's session lock over flock.
#include "platform/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace zem {
namespace {

// Names the descriptor handed over from the shell to the swapper.
constexpr const char* kHandOverVariable = "VORIREVA_HOME_LOCK";

bool isHomeLock(int fd) {
  struct stat held{}, named{};
  return fstat(fd, &held) == 0 && stat(kHomeLockFile, &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

HomeLock::~HomeLock() {
  if (fd_ >= 0) ::close(fd_);
}

HomeLock::HomeLock(HomeLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), inUse_(other.inUse_) {}

HomeLock& HomeLock::operator=(HomeLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    inUse_ = other.inUse_;
  }
  return *this;
}

HomeLock HomeLock::take() {
  HomeLock lock;
  // Never removed: a file unlinked between another start's open and its flock would let
  // two sessions each lock a file of their own.
  int fd = ::open(kHomeLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return lock;
  int result;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) {
    lock.fd_ = fd;
  } else {
    lock.inUse_ = errno == EWOULDBLOCK;
    ::close(fd);
  }
  return lock;
}

void HomeLock::handOverToSwapper() {
  if (fd_ < 0) return;
  int flags = ::fcntl(fd_, F_GETFD);
  if (flags < 0 || ::fcntl(fd_, F_SETFD, flags & ~FD_CLOEXEC) != 0) return;
  ::setenv(kHandOverVariable, std::to_string(fd_).c_str(), 1);
}

void adoptHomeLock() {
  const char* text = std::getenv(kHandOverVariable);
  std::string number = text ? text : "";
  ::unsetenv(kHandOverVariable);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
      number.size() > 9)
    return;
  int fd = std::stoi(number);
  // Only the lock file itself: a stale number must not touch another descriptor.
  if (!isHomeLock(fd)) return;
  int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace zem
