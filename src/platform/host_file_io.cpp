// Host file work: positioned reads and atomic replacement.
#include "platform/host_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_directory_cache.h"

namespace zem {
namespace {

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// A new hidden file beside the target, so listings never show it.
int createTempBeside(const std::string& directory, std::string& tempPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = joinHostPath(directory, ".zem-" + std::to_string(getpid()) + "-" +
                                           std::to_string(++counter) + ".tmp");
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void syncDirectory(const std::string& directory) {
  HostDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

}  // namespace

std::optional<int64_t> regularFileLength(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_size;
}

std::optional<std::string> readHostBytes(int fd, int64_t offset, size_t count) {
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < count) {
    ssize_t got = pread(fd, bytes.data() + done, count - done, offset + static_cast<int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::string hostParentOf(const std::string& hostPath) {
  auto slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string canonicalHostPath(const std::string& hostPath) {
  char* resolved = realpath(hostPath.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string path(resolved);
  free(resolved);
  return path;
}

bool replaceFileAtomically(const std::string& target, const std::string& bytes) {
  auto directory = hostParentOf(target);
  std::string tempPath;
  int raw = createTempBeside(directory, tempPath);
  if (raw < 0) return false;
  bool written;
  {
    HostDescriptor fd(raw);
    struct stat old{};
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      fchmod(fd.get(), old.st_mode & 07777);
    }
    written = writeAll(fd.get(), bytes) && fsync(fd.get()) == 0;
  }
  if (!written || rename(tempPath.c_str(), target.c_str()) != 0) {
    unlink(tempPath.c_str());
    return false;
  }
  syncDirectory(directory);
  return true;
}

}  // namespace zem
