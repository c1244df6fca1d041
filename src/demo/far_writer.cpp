// The Farandole Composer module. Layout: the 98-byte header, the song text, the 256-entry
// order table with the pattern count, song length and restart position, 256 pattern
// sizes, the patterns (break row, tempo byte, rows of 16 four-byte cells), a bitmap of
// the samples present, and each sample's 48-byte record followed by its signed data.
// The song text always fills the editor's 33 lines of 132 columns, as the composer saves
// it, so the order data stands at the same place in every file.
#include "demo/far_writer.h"

#include <algorithm>
#include <array>

#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kChannels = 16;
constexpr int kVersion = 0x10;
constexpr size_t kHeaderSize = 98;
constexpr size_t kTextSize = 33 * 132;
constexpr size_t kOrderHeaderSize = 771;
constexpr int kOrderEntries = 256;
constexpr int kOrderUnused = 0xFF;
constexpr int kMaxSpeed = 15;
constexpr int kMaxSamples = 64;
constexpr int kNoteOffset = 35;  // the format's note 1 is three octaves below middle C
constexpr int kLoopFlag = 8;

int rowsOf(const Song& song, int number) {
  if (number >= static_cast<int>(song.patterns.size())) return 64;
  return std::clamp(song.patterns[static_cast<size_t>(number)].rowCount(), 1, 256);
}

unsigned patternBytes(int rows) { return static_cast<unsigned>(2 + rows * kChannels * 4); }

void writeHeader(ByteWriter& out, const Song& song) {
  out.raw("FAR\xFE");
  out.text(song.title, 40);
  out.raw("\x0D\x0A\x1A");
  out.u16le(static_cast<unsigned>(kHeaderSize + kTextSize + kOrderHeaderSize));
  out.u8(kVersion);
  out.fill(kChannels, 1);  // every channel on
  out.fill(9, 0);          // editor state
  out.u8(std::clamp(song.speed, 1, kMaxSpeed));
  for (int channel = 0; channel < kChannels; ++channel) out.u8(channel % 2 == 0 ? 3 : 12);
  out.fill(4, 0);
  out.u16le(static_cast<unsigned>(kTextSize));
  out.text(song.title, kTextSize, ' ');
}

void writeOrderHeader(ByteWriter& out, const Song& song) {
  for (int i = 0; i < kOrderEntries; ++i)
    out.u8(i < static_cast<int>(song.order.size()) ? song.order[static_cast<size_t>(i)] : kOrderUnused);
  out.u8(song.storedPatterns());
  out.u8(static_cast<int>(song.order.size()));
  out.u8(0);  // restart position
  for (int number = 0; number < kOrderEntries; ++number)
    out.u16le(number < song.storedPatterns() ? patternBytes(rowsOf(song, number)) : 0);
}

int volumeOf(const Song& song, int instrument) {
  if (instrument < 1 || instrument > static_cast<int>(song.instruments.size())) return 16;
  return song.instruments[static_cast<size_t>(instrument - 1)].volume * 15 / 64 + 1;
}

void writePattern(ByteWriter& out, const Song& song, int number) {
  Pattern pattern = number < static_cast<int>(song.patterns.size())
                        ? song.patterns[static_cast<size_t>(number)]
                        : Pattern{};
  int rows = rowsOf(song, number);
  out.u8(rows - 1);  // break row: the last one, so the pattern plays whole
  out.u8(0);
  for (int row = 0; row < rows; ++row)
    for (int channel = 0; channel < kChannels; ++channel) {
      Cell cell = pattern.at(row, channel);
      bool note = cell.note != kNoNote && cell.instrument > 0;
      out.u8(note ? std::clamp(cell.note - kNoteOffset, 1, 72) : 0);
      out.u8(note ? cell.instrument - 1 : 0);
      out.u8(note ? volumeOf(song, cell.instrument) : 0);
      out.u8(0);
    }
}

void writeSamples(ByteWriter& out, const Song& song) {
  int count = std::min(kMaxSamples, static_cast<int>(song.instruments.size()));
  std::array<int, 8> present{};
  for (int i = 0; i < count; ++i) present[static_cast<size_t>(i / 8)] |= 1 << (i % 8);
  for (int bits : present) out.u8(bits);
  for (int i = 0; i < count; ++i) {
    const Instrument& instrument = song.instruments[static_cast<size_t>(i)];
    out.text(instrument.name, 32);
    out.u32le(static_cast<uint32_t>(instrument.data.size()));
    out.u8(0);  // finetune
    out.u8(std::clamp(instrument.volume, 0, 64) * 15 / 64);
    out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopStart : 0));
    out.u32le(static_cast<uint32_t>(instrument.loops() ? loopEnd(instrument) : 0));
    out.u8(0);  // 8-bit
    out.u8(instrument.loops() ? kLoopFlag : 0);
    writeSigned(out, instrument);
  }
}

}  // namespace

std::string writeFar(const Song& song) {
  ByteWriter out;
  writeHeader(out, song);
  writeOrderHeader(out, song);
  for (int number = 0; number < song.storedPatterns(); ++number) writePattern(out, song, number);
  writeSamples(out, song);
  return out.bytes();
}

}  // namespace zem::demo
