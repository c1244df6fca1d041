// DOS wildcard matching in the fixed-field form of an 8.3 directory entry.
#include "platform/wildcard.h"

#include <array>
#include <cctype>

namespace zem {
namespace {

constexpr size_t kBaseWidth = 8;
constexpr size_t kExtensionWidth = 3;

// One part of a name or pattern expanded to its padded field; "*" becomes "?" up to the
// end of the field and whatever follows it in the part is ignored, as DOS does.
std::string toField(const std::string& part, size_t width) {
  std::string field(width, ' ');
  for (size_t i = 0; i < part.size() && i < width; ++i) {
    if (part[i] == '*') {
      for (size_t j = i; j < width; ++j) field[j] = '?';
      break;
    }
    field[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[i])));
  }
  return field;
}

// The 11-character entry of a name: base, then extension after the first dot.
std::string toEntry(const std::string& text) {
  auto dot = text.find('.');
  if (dot == std::string::npos) return toField(text, kBaseWidth) + toField("", kExtensionWidth);
  return toField(text.substr(0, dot), kBaseWidth) +
         toField(text.substr(dot + 1), kExtensionWidth);
}

// A name matches only if it fits the fields; a pattern is cut to them, as DOS does.
bool fitsEntry(const std::string& name) {
  auto dot = name.find('.');
  if (dot == std::string::npos) return name.size() <= kBaseWidth;
  return dot <= kBaseWidth && name.size() - dot - 1 <= kExtensionWidth;
}

}  // namespace

bool dosWildcardMatch(const std::string& pattern, const std::string& name) {
  if (!fitsEntry(name)) return false;
  auto wanted = toEntry(pattern);
  auto actual = toEntry(name);
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != actual[i]) return false;
  }
  return true;
}

bool hasDosWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

}  // namespace zem
