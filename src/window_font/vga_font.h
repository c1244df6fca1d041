// The code page 437 font of the window program, built from Debian's console fonts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zem {

// A code page 437 font as the VGA holds it: 256 glyphs, 8 pixels wide and `height` rows
// (8 for 43 and 50 rows, 16 for 25); bit 7 of a row's byte is the leftmost pixel.
struct VgaFont {
  int height = 0;
  std::array<std::array<uint8_t, 16>, 256> glyphs{};
};

// The font of `height` (8 or 16) built from Debian's console fonts in `folder`.
// On failure: nullopt and `error` says which file is missing or bad.
std::optional<VgaFont> loadVgaFont(int height, std::string& error,
                                   const std::string& folder = "/usr/share/consolefonts");

}  // namespace zem
