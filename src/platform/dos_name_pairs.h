// Host names with the DOS names given to them, sorted by host name. A folder of 32,767
// files keeps such a list while it is named; held as one text ("host NUL dos NUL" for
// each pair, the form the alias store keeps) and the start of each pair, it costs little
// more than the names themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zem {

// One name an earlier reading gave.
struct DosNameGiven {
  std::string_view hostName;
  std::string_view dosName;
};

class DosNamePairs {
 public:
  DosNamePairs() = default;
  DosNamePairs(std::initializer_list<DosNameGiven> pairs);

  // Over text in the stored form; nothing when it does not read as pairs sorted by host
  // name with no empty name and no DOS name longer than 12 bytes.
  static std::optional<DosNamePairs> fromText(std::vector<char> text);

  // Copies both names. Host names and DOS names hold no NUL.
  void push_back(DosNameGiven given);
  // Room for `pairs` more pairs of `bytes` name bytes in all, so that a list made whole
  // is never copied as it grows.
  void reserve(size_t pairs, size_t bytes);

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  DosNameGiven operator[](size_t index) const;
  // The host name alone, found without the DOS name.
  std::string_view hostName(size_t index) const { return text_.data() + starts_[index]; }
  // The stored form.
  const std::vector<char>& text() const { return text_; }
  // The stored form taken away, the list left empty: views of the names stay valid with
  // the text they now lie in.
  std::vector<char> takeText() && {
    starts_.clear();
    return std::move(text_);
  }

  class Iterator {
   public:
    Iterator(const DosNamePairs& pairs, size_t index) : pairs_(&pairs), index_(index) {}
    DosNameGiven operator*() const { return (*pairs_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const DosNamePairs* pairs_;
    size_t index_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  std::vector<char> text_;
  std::vector<uint32_t> starts_;  // where each pair's host name begins in text_
};

}  // namespace zem
