// DOS wildcard matching in the fixed-field form of an 8.3 directory entry.
#include "platform/wildcard.h"

#include <algorithm>
#include <cctype>

namespace zem {
namespace {

constexpr size_t kBaseWidth = 8;
constexpr size_t kExtensionWidth = 3;
using Entry = std::array<char, kBaseWidth + kExtensionWidth>;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// One part of a name or pattern written into its padded field; "*" becomes "?" up to the
// end of the field and whatever follows it in the part is ignored, as DOS does.
void fillField(std::string_view part, char* field, size_t width) {
  for (size_t i = 0; i < width; ++i) field[i] = ' ';
  for (size_t i = 0; i < part.size() && i < width; ++i) {
    if (part[i] == '*') {
      for (size_t j = i; j < width; ++j) field[j] = '?';
      return;
    }
    field[i] = upper(part[i]);
  }
}

// The 11-character entry of a name: base, then extension after the first dot.
Entry toEntry(std::string_view text) {
  Entry entry;
  auto dot = text.find('.');
  auto base = text.substr(0, dot);
  auto extension = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  fillField(base, entry.data(), kBaseWidth);
  fillField(extension, entry.data() + kBaseWidth, kExtensionWidth);
  return entry;
}

// A name matches only if it fits the fields; a pattern is cut to them, as DOS does.
bool fitsEntry(std::string_view name) {
  auto dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= kBaseWidth;
  return dot <= kBaseWidth && name.size() - dot - 1 <= kExtensionWidth;
}

}  // namespace

DosWildcard::DosWildcard(const std::string& pattern)
    : fields_(toEntry(pattern)),
      anyName_(std::all_of(fields_.begin(), fields_.end(), [](char c) { return c == '?'; })) {}

bool DosWildcard::matches(std::string_view name) const {
  if (!fitsEntry(name)) return false;
  if (anyName_) return true;
  auto actual = toEntry(name);
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i] != '?' && fields_[i] != actual[i]) return false;
  }
  return true;
}

bool dosWildcardMatch(const std::string& pattern, const std::string& name) {
  return DosWildcard(pattern).matches(name);
}

bool hasDosWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

}  // namespace zem
