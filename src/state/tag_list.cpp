// The tag list as a byte string of 2-byte elements, low byte first. Every lookup walks
// element boundaries, so bytes straddling two elements can never match.
#include "state/tag_list.h"

namespace zem {

namespace {

std::string encodeElement(int16_t entry) {
  const auto value = static_cast<uint16_t>(entry);
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

}  // namespace

int TagList::tagPosition(int16_t entry) const {
  const std::string wanted = encodeElement(entry);
  for (size_t offset = 0; offset + 1 < bytes_.size(); offset += 2) {
    if (bytes_.compare(offset, 2, wanted) == 0) return static_cast<int>(offset / 2) + 1;
  }
  return 0;
}

void TagList::toggleTag(int16_t entry) {
  const int position = tagPosition(entry);
  if (position != 0) {
    removeElement(position);
  } else {
    bytes_ += encodeElement(entry);
  }
}

void TagList::append(int16_t entry) { bytes_ += encodeElement(entry); }

void TagList::untagAll() { bytes_.clear(); }

int16_t TagList::element(int position) const {
  const size_t offset = static_cast<size_t>(position - 1) * 2;
  const auto low = static_cast<uint8_t>(bytes_[offset]);
  const auto high = static_cast<uint8_t>(bytes_[offset + 1]);
  return static_cast<int16_t>(low | (high << 8));
}

void TagList::setElement(int position, int16_t entry) {
  if (position < 1 || position > size()) return;
  bytes_.replace(static_cast<size_t>(position - 1) * 2, 2, encodeElement(entry));
}

void TagList::removeElement(int position) {
  if (position < 1 || position > size()) return;
  bytes_.erase(static_cast<size_t>(position - 1) * 2, 2);
}

}  // namespace zem
