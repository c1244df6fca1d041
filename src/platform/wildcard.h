// DOS wildcards over 8.3 names: the pattern and the name are each seen as an 8-character
// base and a 3-character extension padded with blanks; "*" fills the rest of its part
// with "?", and "?" matches any character or the padding, so VORIREVA.$$? also matches
// VORIREVA.$$ and *.* matches a name without extension.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zem {

bool dosWildcardMatch(const std::string& pattern, const std::string& name);
bool hasDosWildcard(const std::string& text);

// A pattern prepared once for matching many names.
class DosWildcard {
 public:
  explicit DosWildcard(const std::string& pattern);
  bool matches(std::string_view name) const;

 private:
  std::array<char, 11> fields_;
  bool anyName_;  // every field "?", as *.* makes it: each name that fits matches
};

}  // namespace zem
