// The bytes of one module file as its identification reads them: the first bytes, read
// when the file is opened, and any later byte on request. Every byte at or beyond the end
// of the file reads as a blank, so a short file gives figures made of blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace zem {

inline constexpr uint8_t kBlankByte = 32;

class ModuleBytes {
 public:
  // `count` bytes from `offset`; nothing when the file cannot be read.
  using Fetch = std::function<std::optional<std::string>(int64_t offset, size_t count)>;

  // The whole file in memory.
  explicit ModuleBytes(std::string wholeFile);
  // The first bytes and the length of the file; later bytes come through `fetch`.
  ModuleBytes(FileHeader header, Fetch fetch);

  int64_t length() const { return length_; }
  uint8_t readByteAt(int64_t offset);
  std::string readBlockAt(int64_t offset, size_t count);

 private:
  std::string header_;
  int64_t length_ = 0;
  Fetch fetch_;
  // The block last fetched beyond the first bytes, so neighbouring reads share a fetch.
  int64_t windowStart_ = 0;
  std::string window_;

  bool inWindow(int64_t offset) const;
  void fetchWindowAt(int64_t offset);
};

}  // namespace zem
