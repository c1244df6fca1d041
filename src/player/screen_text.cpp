/*
 * Converts song texts between UTF-8 and code page 437, and makes UTF-8 fit to print on a terminal.
 * The two functions that read UTF-8 step through it by the length decodeAt() sets, which is at
 * least 1, so they reach the end on broken input too.
 */
#include "player/screen_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace zem {
namespace {

// The length of the UTF-8 sequence a lead byte begins; 0 for a byte that begins none.
size_t sequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xc0 and 0xc1 could begin only overlong forms of ASCII.
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

// The glyph at `at`, and how many bytes it took; a broken sequence takes one byte.
char32_t decodeAt(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<uint8_t>(text[at]);
  length = sequenceLength(lead);
  if (length == 0 || at + length > text.size()) {
    length = 1;
    return U'?';
  }
  if (length == 1) return lead;
  // Keeps the lead's payload bits: for c3 a9 the mask is 0x1f, leaving 3, and the loop makes (3 <<
  // 6) | 0x29, U+00E9.
  char32_t glyph = lead & (0x7f >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xc0) != 0x80) {
      // Only the lead is used up, so the byte that broke the sequence is decoded afresh.
      length = 1;
      return U'?';
    }
    glyph = (glyph << 6) | (next & 0x3f);
  }
  return glyph;
}

}  // namespace

std::string screenText(std::string_view utf8) {
  std::string out;
  for (size_t at = 0, length = 0; at < utf8.size(); at += length) {
    const char32_t glyph = decodeAt(utf8, at, length);
    if (glyph < 0x20 || glyph == 0x7f) {
      out += ' ';
    } else if (glyph < 0x80) {
      out += static_cast<char>(glyph);
    } else {
      out += static_cast<char>(unicodeToCp437(glyph).value_or('?'));
    }
  }
  return out;
}

std::string plainText(std::string_view utf8) {
  std::string out;
  for (size_t at = 0, length = 0; at < utf8.size(); at += length) {
    const char32_t glyph = decodeAt(utf8, at, length);
    // Tests the decoded value, so the overlong e0 80 9b, which gives 0x1b, is caught as well.
    if (glyph < 0x20 || glyph == 0x7f) {
      appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(glyph)));
    } else if (length == 1) {
      out += static_cast<char>(glyph);  // a broken sequence's byte is its "?"
    } else if (glyph < 0xa0) {
      // A longer sequence for so small a value is a C1 control, such as c2 9b, or overlong ASCII.
      out += '?';
    } else {
      out.append(utf8.substr(at, length));
    }
  }
  return out;
}

std::string utf8FromCp437(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    if (code == '\r' || code == '\n') {
      out += c;
    } else if (code < 0x20 || code == 0x7f) {
      out += ' ';
    } else if (code < 0x80) {
      out += c;
    } else {
      out += cp437ToUtf8(code);
    }
  }
  return out;
}

}  // namespace zem
