// What the fuzz targets share: reading the fuzzer's bytes piece by piece, and the check
// that stops the run when a property fails, so libFuzzer keeps the input as a finding
// and the seed replay fails its test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zem::fuzz {

inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "Property failed: %s\n", property);
  std::abort();
}

// The input taken from the front; what is missing reads as zero bytes.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  uint8_t takeByte() {
    if (rest_.empty()) return 0;
    auto byte = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  // Little-endian, so a seed's length is easy to write by hand.
  int64_t takeInt64() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 8) value |= uint64_t{takeByte()} << shift;
    return static_cast<int64_t>(value);
  }

  std::string takeBytes(size_t count) {
    std::string bytes(rest_.substr(0, count));
    rest_.remove_prefix(bytes.size());
    return bytes;
  }

  std::string takeRest() { return takeBytes(rest_.size()); }

 private:
  std::string_view rest_;
};

// The parts between separators, empty ones included.
inline std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace zem::fuzz
