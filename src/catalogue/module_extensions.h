// The later module formats the delivered players play, known by their whole extension:
// the one table the extension filter, the titles and the song information share. The
// eleven older extensions keep their own rules and are not in it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zem {

struct ModuleExtension {
  std::string_view extension;  // as an 8.3 name shows it: a longer one is cut to three
  std::string_view formatName;
  // The title lies at a fixed place, given that the signature lies at its own place;
  // titleLength 0: the format keeps no title there.
  std::string_view signature;
  size_t signatureAt;
  size_t titleAt;
  size_t titleLength;
  size_t titleLengthAt = 0;  // where a byte gives a shorter length; 0: none
  std::string_view hostExtension = "";  // the longer extension `extension` is cut from

  // The header bytes its title needs.
  size_t headerBytes() const;
};

// The row of the name's whole extension (after its last dot, any case); none for a name
// without one or of any other extension.
const ModuleExtension* moduleExtensionFor(std::string_view name);

// Every row, in the order the guide lists them.
std::span<const ModuleExtension> moduleExtensions();

}  // namespace zem
