// Building the VGA font: the blanks, the drawn glyphs and the half blocks first, then
// each remaining code's glyph from the first console font that really has it.
#include "window_font/vga_font.h"

#include <algorithm>
#include <cstdio>

#include "console/cp437.h"
#include "window_font/drawn_glyphs.h"
#include "window_font/psf_font.h"

namespace zem {

namespace {

// console-setup's fonts in the VGA's shapes, tried in order. The Latin one holds the
// letters and signs; its table gives the double-line box pieces the single ones' glyphs
// and ▲ ▼ the arrows', which the Greek one draws as they are, with the PC's symbols.
constexpr const char* kFontNames[] = {"Lat15", "FullGreek"};

bool isBlank(int code) { return code == 0 || code == 32 || code == 255; }

std::string fontPath(const std::string& folder, const char* name, int height) {
  return folder + "/" + name + "-VGA" + std::to_string(height) + ".psf.gz";
}

// The glyph the font gives each code, or -1. A glyph the font gives two codes stands in
// for at least one of them, so neither takes it.
std::array<int, 256> glyphsOfCodes(const PsfFont& font) {
  std::array<int, 256> glyphs;
  glyphs.fill(-1);
  for (int code = 0; code < 256; ++code) {
    if (isBlank(code)) continue;
    const auto found = font.glyphOf.find(cp437ToUnicode(uint8_t(code)));
    if (found != font.glyphOf.end()) glyphs[std::size_t(code)] = found->second;
  }
  std::array<int, 256> unique = glyphs;
  for (int code = 0; code < 256; ++code) {
    const int glyph = glyphs[std::size_t(code)];
    if (glyph >= 0 && std::count(glyphs.begin(), glyphs.end(), glyph) > 1) {
      unique[std::size_t(code)] = -1;
    }
  }
  return unique;
}

// ▀ ▄ ▌ ▐ as exact halves of the cell, which the fonts lack or draw a row short.
void drawHalfBlocks(VgaFont& font) {
  for (int y = 0; y < font.height; ++y) {
    const bool top = y < font.height / 2;
    font.glyphs[0xDF][std::size_t(y)] = top ? 0xFF : 0x00;  // ▀
    font.glyphs[0xDC][std::size_t(y)] = top ? 0x00 : 0xFF;  // ▄
    font.glyphs[0xDD][std::size_t(y)] = 0xF0;               // ▌
    font.glyphs[0xDE][std::size_t(y)] = 0x0F;               // ▐
  }
}

bool takeGlyphsFrom(const std::string& path, VgaFont& font, std::array<bool, 256>& done,
                    std::string& error) {
  const std::optional<PsfFont> source = readPsfFont(path, error);
  if (!source) return false;
  if (source->width != 8 || source->height != font.height) {
    error = path + ": is " + std::to_string(source->width) + " x " +
            std::to_string(source->height) + ", not 8 x " + std::to_string(font.height);
    return false;
  }
  if (source->glyphOf.empty()) {
    error = path + ": has no Unicode table";
    return false;
  }
  const std::array<int, 256> glyphs = glyphsOfCodes(*source);
  for (std::size_t code = 0; code < 256; ++code) {
    if (done[code] || glyphs[code] < 0) continue;
    std::copy_n(source->glyph(glyphs[code]), font.height, font.glyphs[code].begin());
    done[code] = true;
  }
  return true;
}

}  // namespace

std::optional<VgaFont> loadVgaFont(int height, std::string& error, const std::string& folder) {
  if (height != 8 && height != 16) {
    error = "no VGA font of " + std::to_string(height) + " rows (8 or 16)";
    return std::nullopt;
  }
  VgaFont font;
  font.height = height;
  std::array<bool, 256> done{};
  for (int code = 0; code < 256; ++code) done[std::size_t(code)] = isBlank(code);
  for (const DrawnGlyph& drawn : drawnGlyphs(height)) {
    font.glyphs[drawn.code] = drawn.rows;
    done[drawn.code] = true;
  }
  drawHalfBlocks(font);
  for (uint8_t code : {0xDC, 0xDD, 0xDE, 0xDF}) done[code] = true;
  for (const char* name : kFontNames) {
    if (!takeGlyphsFrom(fontPath(folder, name, height), font, done, error)) return std::nullopt;
  }
  const auto missing = std::find(done.begin(), done.end(), false);
  if (missing != done.end()) {
    const int code = int(missing - done.begin());
    char character[16];
    std::snprintf(character, sizeof character, "U+%04X", unsigned(cp437ToUnicode(uint8_t(code))));
    error = "no font in " + folder + " has a glyph for code " + std::to_string(code) + " (" +
            character + ")";
    return std::nullopt;
  }
  return font;
}

}  // namespace zem
