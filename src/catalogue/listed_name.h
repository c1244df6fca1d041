// A file's name as a catalogue entry holds it. Listed names are DOS names of at most 12
// bytes and stay inside the entry, so that a list of 32,767 songs costs no allocation per
// name; a new name typed at a rename may be longer and is then held in a string apart.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace zem {

class ListedName {
 public:
  ListedName() = default;
  ListedName(std::string_view name) { assign(name); }  // NOLINT: a name is text
  ListedName(const char* name) : ListedName(std::string_view(name)) {}  // NOLINT
  ListedName(const std::string& name) : ListedName(std::string_view(name)) {}  // NOLINT
  ListedName(const ListedName& other) { assign(other.view()); }
  ListedName& operator=(const ListedName& other) {
    if (this != &other) {
      ListedName copy(other);
      swap(copy);
    }
    return *this;
  }
  ListedName(ListedName&& other) noexcept { swap(other); }
  ListedName& operator=(ListedName&& other) noexcept {
    swap(other);
    return *this;
  }
  ~ListedName() { delete apart(); }

  std::string_view view() const {
    if (const std::string* longer = apart()) return *longer;
    return {bytes_.data(), length_};
  }
  operator std::string_view() const { return view(); }  // NOLINT: reads as text
  std::string str() const { return std::string(view()); }
  size_t size() const { return view().size(); }
  bool empty() const { return length_ == 0; }

  friend bool operator==(const ListedName& a, const ListedName& b) { return a.view() == b.view(); }
  friend bool operator==(const ListedName& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ListedName& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const ListedName& a, const char* b) { return a.view() == b; }
  friend std::string operator+(std::string text, const ListedName& name) {
    return text.append(name.view());
  }
  friend std::ostream& operator<<(std::ostream& out, const ListedName& name) {
    return out << '"' << name.view() << '"';
  }

 private:
  // A DOS name's 12 bytes: room for the address of a longer name too.
  static constexpr size_t kInPlace = 12;
  static_assert(kInPlace >= sizeof(std::string*));
  static constexpr uint8_t kApart = 0xFF;  // length_ for a name held apart

  void assign(std::string_view name) {
    if (name.size() <= kInPlace) {
      std::memcpy(bytes_.data(), name.data(), name.size());
      length_ = static_cast<uint8_t>(name.size());
      return;
    }
    auto* longer = new std::string(name);
    std::memcpy(bytes_.data(), &longer, sizeof longer);
    length_ = kApart;
  }
  // The string apart, or null for a name in place. Its address is kept in bytes_.
  std::string* apart() const {
    if (length_ != kApart) return nullptr;
    std::string* longer = nullptr;
    std::memcpy(&longer, bytes_.data(), sizeof longer);
    return longer;
  }
  void swap(ListedName& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(length_, other.length_);
  }

  std::array<char, kInPlace> bytes_{};
  uint8_t length_ = 0;  // bytes in place, or kApart
};

}  // namespace zem
