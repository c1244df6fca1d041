// The Composer 669 module. Layout: "if", the song message (three lines of 36 characters;
// the first holds the title), the sample and pattern counts, the restart position, the
// order list ended by 255, a speed and a break row for each pattern, 25-byte sample
// records, 64-row patterns of 8 three-byte cells, then the unsigned sample data.
#include "demo/six_six_nine_writer.h"

#include <algorithm>

#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kChannels = 8;
constexpr int kListEntries = 128;
constexpr int kOrderEnd = 255;
constexpr int kMaxSpeed = 15;
constexpr int kRows = 64;
constexpr int kNoteOffset = 24;  // the format's note 0 is two octaves below middle C
constexpr int kNoNoteByte = 0xFF;
constexpr int kNoEffect = 0xFF;

int speedOf(const Song& song) { return std::clamp(song.speed, 1, kMaxSpeed); }

int breakRowOf(const Song& song, int number) {
  if (number >= static_cast<int>(song.patterns.size())) return kRows - 1;
  int rows = song.patterns[static_cast<size_t>(number)].rowCount();
  return std::clamp(rows, 1, kRows) - 1;
}

void writeHeader(ByteWriter& out, const Song& song) {
  out.raw("if");
  out.text(song.title, 108, ' ');
  out.u8(static_cast<int>(song.instruments.size()));
  out.u8(song.storedPatterns());
  out.u8(0);  // restart position
  for (int i = 0; i < kListEntries; ++i)
    out.u8(i < static_cast<int>(song.order.size()) ? song.order[static_cast<size_t>(i)] : kOrderEnd);
  for (int i = 0; i < kListEntries; ++i) out.u8(speedOf(song));
  for (int i = 0; i < kListEntries; ++i) out.u8(breakRowOf(song, i));
}

void writeSampleRecord(ByteWriter& out, const Instrument& instrument) {
  out.text(instrument.name, 13);
  out.u32le(static_cast<uint32_t>(instrument.data.size()));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopStart : 0));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? loopEnd(instrument) : 0));  // 0: no loop
}

void writeCell(ByteWriter& out, const Song& song, Cell cell) {
  if (cell.note == kNoNote || cell.instrument == 0) {
    out.u8(kNoNoteByte);
    out.u8(0);
    out.u8(kNoEffect);
    return;
  }
  int note = std::clamp(cell.note - kNoteOffset, 0, 60);
  int sample = cell.instrument - 1;
  int volume = cell.instrument <= static_cast<int>(song.instruments.size())
                   ? song.instruments[static_cast<size_t>(sample)].volume * 15 / 64
                   : 15;
  out.u8((note << 2) | ((sample >> 4) & 0x03));
  out.u8(((sample & 0x0F) << 4) | volume);
  out.u8(kNoEffect);
}

}  // namespace

std::string writeSixSixNine(const Song& song) {
  ByteWriter out;
  writeHeader(out, song);
  for (const auto& instrument : song.instruments) writeSampleRecord(out, instrument);
  for (int number = 0; number < song.storedPatterns(); ++number) {
    Pattern pattern = number < static_cast<int>(song.patterns.size())
                          ? song.patterns[static_cast<size_t>(number)]
                          : Pattern{};
    for (int row = 0; row < kRows; ++row)
      for (int channel = 0; channel < kChannels; ++channel) writeCell(out, song, pattern.at(row, channel));
  }
  for (const auto& instrument : song.instruments) writeUnsigned(out, instrument);
  return out.bytes();
}

}  // namespace zem::demo
