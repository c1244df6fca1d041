// Plain host file work below the DOS names: descriptors that close themselves, reading
// at an offset, and replacing a file atomically.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zem {

// Closes the descriptor it owns.
class HostDescriptor {
 public:
  explicit HostDescriptor(int fd) : fd_(fd) {}
  ~HostDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  HostDescriptor(HostDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HostDescriptor(const HostDescriptor&) = delete;
  HostDescriptor& operator=(const HostDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The length of an open regular file; nothing for anything else.
std::optional<int64_t> regularFileLength(int fd);

// Up to `count` bytes from `offset`, fewer at the end of the file.
std::optional<std::string> readHostBytes(int fd, int64_t offset, size_t count);

// How far replaceFileAtomically flushes: to the disk before it returns, or as the system
// writes back (a killed process still leaves the old file or the new one, whole; a power
// cut may leave an empty one, which is what a file worth no sync can afford).
enum class Flush { ToDisk, Later };

// Written in full and flushed beside the target, then renamed over it: any failure
// leaves the old file as it was. An existing file's permissions are kept; a link is
// written through, so the file it names gets the bytes and the link stays a link.
bool replaceFileAtomically(const std::string& target, const std::string& bytes,
                           Flush flush = Flush::ToDisk);

// Removes the temporary files that replaceFileAtomically left in `directory` when its
// process was killed in the middle; those of processes still running stay.
void removeLeftoverTempFiles(const std::string& directory);

// The folder part of a host path ("/" for an entry of the root).
std::string hostParentOf(const std::string& hostPath);

// The path with every link resolved; empty when it cannot be resolved.
std::string canonicalHostPath(const std::string& hostPath);

}  // namespace zem
