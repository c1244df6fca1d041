// Host file work: positioned reads and atomic replacement.
#include "platform/host_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos_directory_cache.h"
#include "platform/leftover_saves.h"

namespace zem {
namespace {

// write may accept only part of the bytes, so the loop resumes at `done`. An interrupted call is
// retried, while a result of zero counts as failure, so the loop cannot spin without progress.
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

constexpr const char* kTempPrefix = ".zem-";
constexpr const char* kTempSuffix = ".tmp";

// A new hidden file beside the target, so listings never show it; its name carries the
// process id, so a leftover of a killed process can be told apart later.
int createTempBeside(const std::string& directory, std::string& tempPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = joinHostPath(directory, kTempPrefix + std::to_string(getpid()) + "-" +
                                           std::to_string(++counter) + kTempSuffix);
    // O_EXCL makes an existing name fail with EEXIST instead of opening someone else's file. Only
    // that error moves on to the next counter value; any other ends the attempts at once with -1
    // and errno set.
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void syncDirectory(const std::string& directory) {
  HostDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

// A link is written through: the file it names is replaced, the link stays.
std::string linkTarget(const std::string& path) {
  std::string resolved = path;
  // The bound ends a cycle of links, after which the last path reached is returned.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st{};
    if (lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return resolved;
    char buffer[4096];
    ssize_t length = readlink(resolved.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0) return resolved;
    std::string next(buffer, static_cast<size_t>(length));
    // A relative target counts from the link's own folder, not from the working directory: /a/b
    // pointing to c becomes /a/c.
    resolved = next.front() == '/' ? next : joinHostPath(hostParentOf(resolved), next);
  }
  return resolved;
}

// The process id in a name of createTempBeside's form, or 0.
pid_t tempOwner(const std::string& name) {
  std::string prefix = kTempPrefix, suffix = kTempSuffix;
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  size_t dash = name.find('-', prefix.size());
  if (dash == std::string::npos) return 0;
  std::string digits = name.substr(prefix.size(), dash - prefix.size());
  // For .zem-123-4.tmp the digits are 123. Nine digits at most keep the value within a 32-bit
  // pid_t and stol from throwing.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<pid_t>(std::stol(digits));
}

}  // namespace

std::optional<int64_t> regularFileLength(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_size;
}

// Reads at explicit offsets, so the descriptor's own position stays put. The end of the file
// shortens the result: 100 bytes asked for at offset 50 of an 80-byte file give 30. An error drops
// whatever was read before it.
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

// Works on the text alone: /a/b gives /a, /a gives / and a bare name gives the working directory
// as a dot.
std::string hostParentOf(const std::string& hostPath) {
  auto slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Empty when the path cannot be resolved, for instance because it does not exist. realpath
// allocates the buffer here, so it is freed after the copy.
std::string canonicalHostPath(const std::string& hostPath) {
  char* resolved = realpath(hostPath.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string path(resolved);
  free(resolved);
  return path;
}

void removeLeftoverTempFiles(const std::string& directory) {
  DIR* folder = opendir(directory.c_str());
  if (!folder) return;
  std::vector<std::string> leftovers;
  while (dirent* entry = readdir(folder)) {
    pid_t owner = tempOwner(entry->d_name);
    // Signal 0 delivers nothing and only tests for the process. ESRCH alone proves it gone; EPERM
    // means it runs under another user, so its file stays. Names are gathered first and unlinked
    // after the listing is closed, so the folder does not change while it is read.
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) leftovers.push_back(entry->d_name);
  }
  closedir(folder);
  for (const auto& name : leftovers) unlink(joinHostPath(directory, name).c_str());
}

void removeLeftoverSaves() { removeLeftoverTempFiles("."); }

// The temporary file lies in the folder of the resolved target, because rename replaces a file in
// one step only within one file system. Until that rename the old content is untouched.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, Flush flush) {
  const std::string target = linkTarget(path);
  auto directory = hostParentOf(target);
  std::string tempPath;
  int raw = createTempBeside(directory, tempPath);
  if (raw < 0) return false;
  bool written;
  {
    HostDescriptor fd(raw);
    struct stat old{};
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      // The temporary file was created with 0666 less the umask, so without this a replaced file
      // would lose its permissions.
      fchmod(fd.get(), old.st_mode & 07777);
    }
    // The content is synced before the rename, so that a crash cannot leave the new name on
    // unwritten data.
    written = writeAll(fd.get(), bytes) && (flush == Flush::Later || fsync(fd.get()) == 0);
  }
  if (!written || rename(tempPath.c_str(), target.c_str()) != 0) {
    unlink(tempPath.c_str());
    return false;
  }
  // Makes the rename itself durable. Its result is not checked, since the file has already been
  // replaced.
  if (flush == Flush::ToDisk) syncDirectory(directory);
  return true;
}

}  // namespace zem
