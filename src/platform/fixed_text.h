// Text of at most N bytes held in place: no allocation, N + 1 bytes. For names and titles
// of which a list may hold tens of thousands.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace zem {

template <size_t N>
class FixedText {
  static_assert(N < 256, "the length takes one byte");

 public:
  FixedText() = default;
  // Longer text is cut to N bytes; callers hand over none that long.
  FixedText(std::string_view text) {  // NOLINT: reads as text
    length_ = static_cast<uint8_t>(std::min(text.size(), N));
    std::copy_n(text.data(), length_, bytes_.data());
  }
  FixedText(const char* text) : FixedText(std::string_view(text)) {}           // NOLINT
  FixedText(const std::string& text) : FixedText(std::string_view(text)) {}    // NOLINT

  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads as text
  std::string str() const { return std::string(view()); }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // Compared as text, also with text longer than N.
  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const FixedText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const FixedText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const FixedText& text) {
    return out << '"' << text.view() << '"';
  }

 private:
  std::array<char, N> bytes_{};
  uint8_t length_ = 0;
};

}  // namespace zem
