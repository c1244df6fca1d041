// Code page 437 as the PC text mode shows it, and the 16 text-mode colours as ANSI
// colours: what a backend needs to turn a cell into something a terminal can show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zem {

// The glyph of a character code; codes below 32 are the symbols the PC shows for them.
char32_t cp437ToUnicode(uint8_t code);
// The code whose glyph is `glyph`, if code page 437 has it (U+0020 gives 32, not 0).
std::optional<uint8_t> unicodeToCp437(char32_t glyph);

void appendUtf8(std::string& out, char32_t glyph);
std::string cp437ToUtf8(uint8_t code);

// Select Graphic Rendition parameters: DOS foreground 0..15 gives 30..37 or the bright
// 90..97; DOS background 0..7 gives 40..47. DOS orders blue and red the other way.
int ansiForeground(int dosColour);
int ansiBackground(int dosColour);

}  // namespace zem
