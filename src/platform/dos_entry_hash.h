// An open hash table of entry numbers for a folder's name lookups: twice as many places
// as entries, so that probes stay short, each holding an entry number + 1 (0 is free).
// While every number fits in two bytes (folders of fewer than 65,535 entries, nearly all
// of them) a place takes two bytes, else four: a folder of 32,767 files keeps 128 KiB
// per table instead of 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zem {

class DosEntryHash {
 public:
  DosEntryHash() = default;
  explicit DosEntryHash(size_t entries) {
    size_t capacity = 8;
    while (capacity < entries * 2) capacity *= 2;
    if (entries < 0xFFFF) narrow_.assign(capacity, 0);
    else wide_.assign(capacity, 0);
  }

  // Puts entry `index` under `hash` unless `same` finds an entry there already; the
  // first one stays.
  template <typename Same>
  void insert(size_t hash, uint32_t index, Same same) {
    const size_t mask = places() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      if (placed(at) == 0) {
        place(at, index + 1);
        return;
      }
      if (same(placed(at) - 1)) return;
    }
  }

  template <typename Same>
  std::optional<uint32_t> lookup(size_t hash, Same same) const {
    if (places() == 0) return std::nullopt;
    const size_t mask = places() - 1;
    for (size_t at = hash & mask; placed(at) != 0; at = (at + 1) & mask) {
      if (same(placed(at) - 1)) return placed(at) - 1;
    }
    return std::nullopt;
  }

 private:
  size_t places() const { return narrow_.empty() ? wide_.size() : narrow_.size(); }
  uint32_t placed(size_t at) const { return narrow_.empty() ? wide_[at] : narrow_[at]; }
  void place(size_t at, uint32_t number) {
    if (narrow_.empty()) wide_[at] = number;
    else narrow_[at] = static_cast<uint16_t>(number);
  }

  std::vector<uint16_t> narrow_;
  std::vector<uint32_t> wide_;
};

}  // namespace zem
