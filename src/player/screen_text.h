// The texts of a song as the screen shows them. The decoders hand UTF-8 over (libopenmpt
// converts each format's own character set; libxmp gives the file's bytes, which DOS
// trackers wrote in code page 437); the console takes code page 437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace zem {

// UTF-8 to code page 437: a glyph the code page lacks becomes "?", a control character a blank.
std::string screenText(std::string_view utf8);

// Code page 437 bytes to UTF-8; line ends stay, other control characters become blanks.
std::string utf8FromCp437(std::string_view bytes);

// UTF-8 as it may go to a terminal as plain text: no byte of it starts a control
// sequence. Control characters (line ends too) become the glyphs the console shows for
// them, C1 controls and broken sequences "?".
std::string plainText(std::string_view utf8);

}  // namespace zem
