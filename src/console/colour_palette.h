// The 16 text-mode colours on a terminal. Many terminals draw the 16 ANSI colours in a
// palette of their own, where light grey is near white and white-on-light-grey text is
// hard to read; where the terminal can take exact colours, the VGA colours are sent
// instead: as 24-bit colours, or as the nearest entries of the fixed 256-colour palette.
#pragma once

#include <cstdint>
#include <string>

namespace zem {

enum class ColourDepth { Ansi16, Indexed256, Direct };

// What the terminal says of itself: COLORTERM "truecolor" or "24bit" means 24-bit
// colour, a TERM naming 256 colours the 256-colour palette. Either may be null.
ColourDepth colourDepthFor(const char* colorterm, const char* term);

struct VgaColour {
  uint8_t red, green, blue;
  uint8_t nearest256;  // the closest entry of the fixed 256-colour palette (16 to 255)
};

// DOS colour 0..15.
const VgaColour& vgaColour(int dosColour);

// The Select Graphic Rendition parameters for a foreground (0..15) or background (0..7),
// without the leading "\x1b[" and trailing "m": "97", "38;5;231", "48;2;170;170;170".
std::string foregroundParameters(ColourDepth depth, int dosColour);
std::string backgroundParameters(ColourDepth depth, int dosColour);

// The sequence that takes the terminal from the colours of attribute `from` (-1: none
// named since a reset) to those of `to`, naming only the colour that changes; empty when
// neither does. The blink bit plays no part.
std::string colourChange(ColourDepth depth, int from, uint8_t to);

}  // namespace zem
