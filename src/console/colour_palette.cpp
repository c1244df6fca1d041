// The VGA palette and the colour sequences of each terminal depth.
#include "console/colour_palette.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace zem {

namespace {

// The position is the DOS colour number, so the order must stay. The fourth value is the index
// sent to 256-colour terminals.
constexpr std::array<VgaColour, 16> kVga = {{
    {0x00, 0x00, 0x00, 16},   // 0 black
    {0x00, 0x00, 0xaa, 19},   // 1 blue
    {0x00, 0xaa, 0x00, 34},   // 2 green
    {0x00, 0xaa, 0xaa, 37},   // 3 cyan
    {0xaa, 0x00, 0x00, 124},  // 4 red
    {0xaa, 0x00, 0xaa, 127},  // 5 magenta
    {0xaa, 0x55, 0x00, 130},  // 6 brown
    {0xaa, 0xaa, 0xaa, 248},  // 7 light grey
    {0x55, 0x55, 0x55, 240},  // 8 dark grey
    {0x55, 0x55, 0xff, 63},   // 9 light blue
    {0x55, 0xff, 0x55, 83},   // 10 light green
    {0x55, 0xff, 0xff, 87},   // 11 light cyan
    {0xff, 0x55, 0x55, 203},  // 12 light red
    {0xff, 0x55, 0xff, 207},  // 13 light magenta
    {0xff, 0xff, 0x55, 227},  // 14 yellow
    {0xff, 0xff, 0xff, 231},  // 15 white
}};

// Meant for the two richer depths; anything but Indexed256 gets the direct form. With lead "38",
// brown (6) gives "38;5;130" or "38;2;170;85;0".
std::string exactParameters(ColourDepth depth, const char* lead, int dosColour) {
  const VgaColour& colour = vgaColour(dosColour);
  if (depth == ColourDepth::Indexed256) {
    return std::string(lead) + ";5;" + std::to_string(colour.nearest256);
  }
  return std::string(lead) + ";2;" + std::to_string(colour.red) + ";" +
         std::to_string(colour.green) + ";" + std::to_string(colour.blue);
}

}  // namespace

// Either argument may be null. colorterm is tested first and wins over term; a term such as
// "xterm-256color" matches on "256col".
ColourDepth colourDepthFor(const char* colorterm, const char* term) {
  const std::string_view direct = colorterm ? colorterm : "";
  if (direct == "truecolor" || direct == "24bit") return ColourDepth::Direct;
  if (term && std::string_view(term).find("256col") != std::string_view::npos) {
    return ColourDepth::Indexed256;
  }
  return ColourDepth::Ansi16;
}

// The mask keeps the index within the 16 entries for any int: 0x1F gives 15.
const VgaColour& vgaColour(int dosColour) { return kVga[std::size_t(dosColour & 15)]; }

std::string foregroundParameters(ColourDepth depth, int dosColour) {
  if (depth == ColourDepth::Ansi16) return std::to_string(ansiForeground(dosColour));
  return exactParameters(depth, "38", dosColour);
}

std::string backgroundParameters(ColourDepth depth, int dosColour) {
  if (depth == ColourDepth::Ansi16) return std::to_string(ansiBackground(dosColour));
  // Backgrounds have three bits here, so 8 becomes 0 and 15 becomes 7.
  return exactParameters(depth, "48", dosColour & 7);
}

// A negative `from` means no known previous attribute, so both parts are sent. At Indexed256, 0x07
// to 0x1F gives "38;5;231;48;5;19" between the escape and the "m". Bit 7 is ignored: 0x1F to 0x9F
// gives an empty string.
std::string colourChange(ColourDepth depth, int from, uint8_t to) {
  const int foreground = to & 15;
  const int background = (to >> 4) & 7;
  std::string parameters;
  if (from < 0 || (from & 15) != foreground) parameters = foregroundParameters(depth, foreground);
  if (from < 0 || ((from >> 4) & 7) != background) {
    if (!parameters.empty()) parameters += ';';
    parameters += backgroundParameters(depth, background);
  }
  // Without parameters the sequence would be a full reset, so no change has to yield no text.
  return parameters.empty() ? parameters : "\x1b[" + parameters + "m";
}

}  // namespace zem
