// The tagged entry numbers in tagging order. Stored as 2 bytes per element, low byte
// first; lookups compare whole elements only. A tag number is a 1-based position.
#pragma once

#include <cstdint>
#include <string>

namespace zem {

class TagList {
 public:
  int tagPosition(int16_t entry) const;  // 0 when not tagged
  void toggleTag(int16_t entry);
  // At the end, without looking for it first: for tagging a whole list at once.
  void append(int16_t entry);
  void untagAll();

  bool empty() const { return bytes_.empty(); }
  int size() const { return static_cast<int>(bytes_.size() / 2); }
  int16_t element(int position) const;  // 1-based
  void removeElement(int position);     // later elements move up one place
  // A delete run may leave two elements naming one entry for a while.
  void setElement(int position, int16_t entry);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zem
