// Reading PC Screen Fonts: the header of either version, the bitmaps, the Unicode table.
#include "window_font/psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace zem {

namespace {

// Turns a console font file, gzipped or plain, into a PsfFont. readPsfFont unpacks the file
// through zlib up to a size limit and passes the bytes to parsePsfFont, which needs no file. There
// readHeader tells the version and fills in the dimensions, the bitmaps are copied, and the table
// reader for that version fills glyphOf. The first failure sets `error` and ends in nullopt;
// readPsfFont then puts the path in front.
constexpr std::size_t kMaxFileBytes = 4 << 20;  // the largest console fonts are ~100 KB
constexpr int kMaxGlyphs = 65536;

// The caller must know that four bytes exist at `at`. The last byte ends up highest: 20 01 00 00
// in hex reads as 0x120.
uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | uint8_t(bytes[at + k]);
  return value;
}

void addCharacter(PsfFont& font, char32_t character, int glyph) {
  font.glyphOf.emplace(character, glyph);  // keeps the first
}

// Version 1: per glyph 16-bit little-endian characters up to 0xFFFF; from a 0xFFFE on
// they are sequences.
bool readTable1(std::string_view table, PsfFont& font, std::string& error) {
  std::size_t at = 0;
  for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at + 2 > table.size()) {
        error = "ends inside its Unicode table";
        return false;
      }
      const char32_t value = uint8_t(table[at]) | uint8_t(table[at + 1]) << 8;
      at += 2;
      if (value == 0xFFFF) break;
      // Sequences combine several characters into one glyph, which a map from single characters
      // cannot hold, so they are read past up to the 0xFFFF.
      if (value == 0xFFFE) inSequences = true;
      else if (!inSequences) addCharacter(font, value, glyph);
    }
  }
  return true;
}

// One UTF-8 character at `at`, which moves past it; nullopt when the bytes are not one.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& at) {
  const uint8_t lead = uint8_t(text[at]);
  // The shifts leave only the marker bits: lead >> 4 == 14 means 1110xxxx, three bytes. Length 0
  // stands for a byte that cannot start a character, such as a continuation byte.
  int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const uint8_t next = uint8_t(text[at + k]);
    if (next >> 6 != 2) return std::nullopt;
    value = value << 6 | (next & 0x3F);
  }
  at += length;
  return value;
}

// Version 2: per glyph UTF-8 characters up to a 0xFF byte; from a 0xFE on, sequences.
bool readTable2(std::string_view table, PsfFont& font, std::string& error) {
  std::size_t at = 0;
  for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at >= table.size()) {
        error = "ends inside its Unicode table";
        return false;
      }
      const uint8_t byte = uint8_t(table[at]);
      // 0xFF and 0xFE never occur in UTF-8, so they can serve as marks, and both must be tested
      // before decoding.
      if (byte == 0xFF) {
        ++at;
        break;
      }
      if (byte == 0xFE) {
        ++at;
        inSequences = true;
        continue;
      }
      const std::optional<char32_t> character = nextUtf8(table, at);
      if (!character) {
        error = "has bad UTF-8 in its Unicode table";
        return false;
      }
      if (!inSequences) addCharacter(font, *character, glyph);
    }
  }
  return true;
}

struct Layout {
  std::size_t glyphsAt = 0;
  bool hasTable = false;
  int version = 0;
};

std::optional<Layout> readHeader(std::string_view bytes, PsfFont& font, std::string& error) {
  Layout layout;
  if (bytes.size() >= 4 && uint8_t(bytes[0]) == 0x36 && uint8_t(bytes[1]) == 0x04) {
    const uint8_t mode = uint8_t(bytes[2]);
    font.width = 8;
    // Version 1 glyphs are 8 pixels wide, one byte a row, so the height is also the glyph's size
    // in bytes.
    font.height = font.bytesPerGlyph = uint8_t(bytes[3]);
    font.glyphCount = mode & 0x01 ? 512 : 256;
    layout = {4, (mode & 0x06) != 0, 1};
  } else if (bytes.size() >= 32 && littleEndian32(bytes, 0) == 0x864AB572) {
    const uint32_t headerSize = littleEndian32(bytes, 8);
    const uint32_t glyphs = littleEndian32(bytes, 16);
    const uint32_t glyphBytes = littleEndian32(bytes, 20);
    const uint32_t height = littleEndian32(bytes, 24);
    const uint32_t width = littleEndian32(bytes, 28);
    // The limits are checked before the values become int, and they hold the bitmaps to 65536 * 64
    // * 8 bytes, or 32 MiB. Rows are padded to whole bytes: 12 x 24 pixels must give 24 * 2 = 48.
    if (headerSize < 32 || glyphs > kMaxGlyphs || width == 0 || width > 64 || height > 64 ||
        glyphBytes != height * ((width + 7) / 8)) {
      error = "has a bad header";
      return std::nullopt;
    }
    font.width = int(width);
    font.height = int(height);
    font.bytesPerGlyph = int(glyphBytes);
    font.glyphCount = int(glyphs);
    layout = {headerSize, (littleEndian32(bytes, 12) & 1) != 0, 2};
  } else {
    error = "is not a PSF font";
    return std::nullopt;
  }
  if (font.height == 0 || font.glyphCount == 0) {
    error = "has a bad header";
    return std::nullopt;
  }
  return layout;
}

}  // namespace

std::optional<PsfFont> parsePsfFont(std::string_view bytes, std::string& error) {
  PsfFont font;
  const std::optional<Layout> layout = readHeader(bytes, font, error);
  if (!layout) return std::nullopt;
  const std::size_t glyphBytes = std::size_t(font.glyphCount) * font.bytesPerGlyph;
  // Subtracting after the first test avoids a sum that could wrap round with a huge header size.
  if (layout->glyphsAt > bytes.size() || bytes.size() - layout->glyphsAt < glyphBytes) {
    error = "ends inside its glyphs";
    return std::nullopt;
  }
  const char* glyphs = bytes.data() + layout->glyphsAt;
  font.bitmaps.assign(glyphs, glyphs + glyphBytes);
  if (!layout->hasTable) return font;
  const std::string_view table = bytes.substr(layout->glyphsAt + glyphBytes);
  const bool read = layout->version == 1 ? readTable1(table, font, error)
                                         : readTable2(table, font, error);
  if (!read) return std::nullopt;
  return font;
}

std::optional<PsfFont> readPsfFont(const std::string& path, std::string& error) {
  // gzopen can fail without setting errno, and a stale value would then give the wrong reason.
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = path + ": " + (errno ? std::strerror(errno) : "cannot be opened");
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  int count = 0;
  // Reading stops with the chunk that passes the limit, so a small file that unpacks to a huge one
  // takes up little more than kMaxFileBytes.
  while ((count = gzread(file, buffer, sizeof buffer)) > 0 && bytes.size() <= kMaxFileBytes) {
    bytes.append(buffer, std::size_t(count));
  }
  int code = Z_OK;
  // gzerror's text belongs to the open file, so it is copied before gzclose.
  const std::string readError = count < 0 ? gzerror(file, &code) : "";
  gzclose(file);
  if (count < 0) {
    error = path + ": cannot be read (" + readError + ")";
    return std::nullopt;
  }
  if (bytes.size() > kMaxFileBytes) {
    error = path + ": is too large for a console font";
    return std::nullopt;
  }
  std::optional<PsfFont> font = parsePsfFont(bytes, error);
  if (!font) error = path + ": " + error;
  return font;
}

}  // namespace zem
