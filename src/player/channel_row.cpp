/*
 * Draws one channel's state as a line of coloured columns, written from left to right after a
 * single move of the cursor. Each piece sets its own colours and goes on where the last one ended,
 * so the order of the calls is the layout. Absent values are written as blanks of the same width,
 * which keeps later columns in place and covers older text.
 */
#include "player/channel_row.h"

#include <cstdio>

#include "player/level_meter.h"

namespace zem {
namespace {

constexpr int kNumberColour = 3;      // cyan
constexpr int kDividerColour = 8;     // dark grey
constexpr int kNoteColour = 15;       // white
constexpr int kNoNoteColour = 8;
constexpr int kInstrumentColour = 11;  // light cyan
constexpr int kVolumeColour = 10;      // light green
constexpr int kEffectColour = 13;      // light magenta
constexpr int kNameColour = 7;
constexpr int kMutedColour = 12;  // light red
constexpr uint8_t kDivider = 179;  // │
constexpr int kNameWidth = 34;

// Pads a short text with blanks and cuts a long one, so the column takes exactly `width`
// characters.
std::string fixed(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The width is a minimum for the digits: 1000 in a width of 3 takes four characters and pushes the
// rest of the row right.
std::string rightAligned(int value, int width, bool shown) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return shown ? std::string(text) : std::string(static_cast<size_t>(width), ' ');
}

void writeMeter(Console& console, float level, bool growsLeft) {
  for (const MeterCell& cell : meterCells(level, kMeterWidth, growsLeft)) {
    // The low four bits are the text colour, the bits above them the background: 0x1a gives 10 on
    // 1.
    console.setColours(cell.attribute & 15, cell.attribute >> 4);
    console.write(std::string(1, static_cast<char>(cell.glyph)));
  }
}

void writeIn(Console& console, int colour, const std::string& text) {
  console.setColours(colour, 0);
  console.write(text);
}

// A column after the blank that parts it from the one before.
void writeColumn(Console& console, int colour, const std::string& text) {
  console.setColours(colour, 0);
  console.write(" ");
  console.write(text);
}

}  // namespace

std::string noteText(int note) {
  static constexpr const char* kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  switch (note) {
    case 0: return "\xfa\xfa\xfa";
    case kNoteOff: return "===";
    case kNoteCut: return "^^^";
    case kNoteFade: return "~~~";
  }
  // Other negative values must stop here, since the remainder below would be a negative index.
  if (note < 0) return "???";
  // Note 61 gives 60, so name 0 and octave 5, "C-5". The last remainder keeps the octave to one
  // digit.
  return std::string(kNames[(note - 1) % 12]) + std::to_string((note - 1) / 12 % 10);
}

void drawChannelRow(Console& console, int row, int number, const ChannelState& channel,
                    const std::vector<std::string>& names) {
  console.moveTo(row, 1);
  writeIn(console, channel.muted ? kMutedColour : kNumberColour, rightAligned(number, 3, true) + (channel.muted ? "M" : " "));
  writeMeter(console, channel.left, true);
  writeIn(console, kDividerColour, std::string(1, static_cast<char>(kDivider)));
  writeMeter(console, channel.right, false);
  writeColumn(console, channel.note == 0 ? kNoNoteColour : kNoteColour, noteText(channel.note));
  writeColumn(console, kInstrumentColour, rightAligned(channel.instrument, 3, channel.instrument > 0));
  // Volume 0 is a real value and is shown; only a negative one leaves blanks, whereas instrument 0
  // means none.
  writeColumn(console, kVolumeColour, rightAligned(channel.volume, 2, channel.volume >= 0));
  writeColumn(console, kEffectColour, fixed(channel.effect, 4));
  // Instruments count from 1 and names from 0. Instrument 0 wraps to a huge index here, so the
  // test for an instrument above 0 goes with each use.
  const size_t index = static_cast<size_t>(channel.instrument - 1);
  if (channel.muted) {
    writeColumn(console, kMutedColour, fixed("(muted)", kNameWidth));
    return;
  }
  writeColumn(console, kNameColour, fixed(channel.instrument > 0 && index < names.size() ? names[index] : "", kNameWidth));
}

}  // namespace zem
