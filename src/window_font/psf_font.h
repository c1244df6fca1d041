// A console font in the PC Screen Font format, version 1 or 2, as Linux keeps them
// (gzip-compressed or not): the glyph bitmaps and the Unicode character each one shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zem {

struct PsfFont {
  int width = 0;
  int height = 0;
  int bytesPerGlyph = 0;  // `height` rows of (width + 7) / 8 bytes, leftmost pixel in bit 7
  int glyphCount = 0;
  std::vector<uint8_t> bitmaps;  // glyph g starts at g * bytesPerGlyph
  // The glyph of each single character the font's Unicode table names; the first glyph
  // wins where two name the same one. Sequences (a letter and its accents) are left out.
  std::unordered_map<char32_t, int> glyphOf;

  const uint8_t* glyph(int index) const { return bitmaps.data() + index * bytesPerGlyph; }
};

// The font in `bytes` (already decompressed); on failure nullopt and `error` says why.
std::optional<PsfFont> parsePsfFont(std::string_view bytes, std::string& error);

// The font in the file at `path`; on failure nullopt and `error` names the file.
std::optional<PsfFont> readPsfFont(const std::string& path, std::string& error);

}  // namespace zem
