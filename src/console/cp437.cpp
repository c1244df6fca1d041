// Code page 437 glyphs as Unicode code points and DOS colours as ANSI colour numbers.
#include "console/cp437.h"

#include <array>

namespace zem {

namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00: blank, faces and card suits, bullets
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',
    // 0x08: inverse bullet and circles, gender signs, notes, sun
    U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10: pointers, double arrow, double exclamation, pilcrow, section sign
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',
    // 0x18: arrows, right angle, triangles
    U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20: ASCII punctuation and digits
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40: ASCII capitals
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60: ASCII small letters; 0x7F the house
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented Latin letters
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',
    // 0x98: more letters, currency signs
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0: Spanish letters, ordinals, fractions, guillemets
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades, then single and double box pieces
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',
    // 0xD8: last box pieces, full and half blocks
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek letters and mathematical signs
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    // 0xF8: degree, dots, square root (check mark), superscripts, square, no-break space
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// DOS colour number -> ANSI colour index 0..7 of the same hue.
constexpr std::array<int, 8> kAnsiHue = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown: ANSI yellow
    7,  // light grey: ANSI white
};

}  // namespace

char32_t cp437ToUnicode(uint8_t code) { return kGlyphs[code]; }

std::optional<uint8_t> unicodeToCp437(char32_t glyph) {
  for (int code = 1; code < 256; ++code) {
    if (kGlyphs[code] == glyph) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t glyph) {
  const auto g = static_cast<uint32_t>(glyph);
  if (g < 0x80) {
    out += char(g);
  } else if (g < 0x800) {
    out += char(0xC0 | (g >> 6));
    out += char(0x80 | (g & 0x3F));
  } else if (g < 0x10000) {
    out += char(0xE0 | (g >> 12));
    out += char(0x80 | ((g >> 6) & 0x3F));
    out += char(0x80 | (g & 0x3F));
  } else {
    out += char(0xF0 | (g >> 18));
    out += char(0x80 | ((g >> 12) & 0x3F));
    out += char(0x80 | ((g >> 6) & 0x3F));
    out += char(0x80 | (g & 0x3F));
  }
}

std::string cp437ToUtf8(uint8_t code) {
  std::string out;
  appendUtf8(out, cp437ToUnicode(code));
  return out;
}

int ansiForeground(int dosColour) {
  const int hue = kAnsiHue[dosColour & 7];
  return (dosColour & 8) ? 90 + hue : 30 + hue;
}

int ansiBackground(int dosColour) { return 40 + kAnsiHue[dosColour & 7]; }

}  // namespace zem
