// One DOS name, held in place: eight characters, a dot and three more at most. A folder
// of 32,767 files is named in a list of these, 13 bytes each.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

inline constexpr size_t kDosNameLength = 12;

class DosName {
 public:
  DosName() = default;
  // Longer text is cut; no DOS name is longer (kept aliases are checked as they are read).
  DosName(std::string_view name) {  // NOLINT: a name is text
    length_ = static_cast<uint8_t>(std::min(name.size(), kDosNameLength));
    std::copy_n(name.data(), length_, bytes_.data());
  }
  DosName(const char* name) : DosName(std::string_view(name)) {}  // NOLINT
  DosName(const std::string& name) : DosName(std::string_view(name)) {}  // NOLINT

  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads as text
  std::string str() const { return std::string(view()); }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // Compared as text, also with text longer than any DOS name.
  friend bool operator==(const DosName& a, const DosName& b) { return a.view() == b.view(); }
  friend bool operator==(const DosName& name, std::string_view text) {
    return name.view() == text;
  }
  friend bool operator==(const DosName& name, const std::string& text) {
    return name.view() == text;
  }
  friend bool operator==(const DosName& name, const char* text) { return name.view() == text; }
  friend std::ostream& operator<<(std::ostream& out, const DosName& name) {
    return out << '"' << name.view() << '"';
  }

 private:
  std::array<char, kDosNameLength> bytes_{};
  uint8_t length_ = 0;
};

using DosNames = std::vector<DosName>;

}  // namespace zem
