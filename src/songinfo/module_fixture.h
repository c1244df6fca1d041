// Test fixture: a module file of zero bytes with chosen bytes laid at chosen offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace zem::testing {

class ModuleFixture {
 public:
  explicit ModuleFixture(size_t size) : bytes_(size, '\0') {}
  explicit ModuleFixture(std::string bytes) : bytes_(std::move(bytes)) {}

  ModuleFixture& put(size_t offset, std::string_view text) {
    bytes_.replace(offset, text.size(), text);
    return *this;
  }
  ModuleFixture& put(size_t offset, std::initializer_list<uint8_t> values) {
    for (uint8_t value : values) bytes_[offset++] = static_cast<char>(value);
    return *this;
  }
  // Sets the marker byte of the records numbered in `records` to 1.
  ModuleFixture& mark(size_t first, size_t stride, std::initializer_list<int> records) {
    for (int k : records) bytes_[first + static_cast<size_t>(k) * stride] = 1;
    return *this;
  }

  operator std::string() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zem::testing
