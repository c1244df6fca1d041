// A song title held inside its catalogue entry: 24 bytes at most, so that a list of
// 32,767 songs costs no allocation per title.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace zem {

inline constexpr size_t kTitleLength = 24;

class SongTitle {
 public:
  SongTitle() = default;
  // Longer text is cut to 24 bytes; no title rule makes one.
  SongTitle(std::string_view text) { assign(text); }  // NOLINT: a title is text
  SongTitle(const char* text) : SongTitle(std::string_view(text)) {}  // NOLINT
  SongTitle(const std::string& text) : SongTitle(std::string_view(text)) {}  // NOLINT

  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads as text
  std::string str() const { return std::string(view()); }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  friend bool operator==(const SongTitle& title, std::string_view text) {
    return title.view() == text;
  }
  friend std::ostream& operator<<(std::ostream& out, const SongTitle& title) {
    return out << '"' << title.view() << '"';
  }

 private:
  void assign(std::string_view text) {
    length_ = static_cast<uint8_t>(std::min(text.size(), kTitleLength));
    std::copy_n(text.data(), length_, bytes_.data());
  }

  std::array<char, kTitleLength> bytes_{};
  uint8_t length_ = 0;
};

}  // namespace zem
