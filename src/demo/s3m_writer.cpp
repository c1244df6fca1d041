// The ScreamTracker 3 module. Layout: the 96-byte header with the channel settings, the
// order list, the instrument and pattern parapointers (offsets in 16-byte paragraphs),
// then the 80-byte instrument records side by side, the packed patterns and the unsigned
// sample data, each starting on a paragraph.
#include "demo/s3m_writer.h"

#include <algorithm>
#include <vector>

#include "demo/added_effects.h"
#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kMaxChannels = 32;
constexpr int kChannelOff = 255;
constexpr int kOrderEnd = 255;
constexpr int kEmptyNote = 255;
constexpr int kTrackerVersion = 0x1320;
constexpr int kUnsignedSamples = 2;
constexpr int kStereoMasterVolume = 0xB0;
constexpr int kCommandBreak = 3;  // C
constexpr int kCommandSpeed = 1;  // A
constexpr int kCommandTempo = 20; // T
// These flags share a byte with the channel number, which takes the low five bits; 32 channels (0
// to 31) just fit below 0x20.
constexpr int kPackNoteInstrument = 0x20;
constexpr int kPackCommand = 0x80;

int channelCount(const Song& song) { return std::clamp(song.channels, 1, kMaxChannels); }

// Orders padded with end markers to an even count, as the tracker keeps them.
std::vector<int> paddedOrders(const Song& song) {
  std::vector<int> orders(song.order.begin(), song.order.end());
  // Three orders become four with a 255 at the end; four stay as they are. The header must be
  // given this padded count, not the song's own.
  if (orders.size() % 2 != 0) orders.push_back(kOrderEnd);
  return orders;
}

// The fields must add up to 96 bytes, since the order list follows directly. In the channel
// settings at the end, channel 3 gets 1 * 8 + 1 = 9, the second right-hand setting, and channels
// past the song's count get 255.
void writeHeader(ByteWriter& out, const Song& song, size_t orders) {
  out.text(song.title, 28);
  out.u8(0x1A);
  out.u8(16);  // module
  out.u16le(0);
  out.u16le(static_cast<unsigned>(orders));
  out.u16le(static_cast<unsigned>(song.instruments.size()));
  out.u16le(static_cast<unsigned>(song.storedPatterns()));
  out.u16le(0);  // flags
  out.u16le(kTrackerVersion);
  out.u16le(kUnsignedSamples);
  out.raw("SCRM");
  out.u8(64);  // global volume
  out.u8(song.speed);
  out.u8(song.tempo);
  out.u8(kStereoMasterVolume);
  out.u8(0);  // ultra click removal
  out.u8(0);  // no panning table
  out.fill(8, 0);
  out.u16le(0);  // no special data
  // Channels alternate left (0..7) and right (8..15) settings.
  for (int channel = 0; channel < kMaxChannels; ++channel)
    out.u8(channel < channelCount(song) ? (channel % 2) * 8 + channel / 2 % 8 : kChannelOff);
}

int s3mNote(int note) {
  // The octave goes in the high nibble and the semitone in the low one: note 61 is octave 5,
  // semitone 1, so 0x51. Notes above 95 are held at 0x7B, the top of octave 7.
  int clamped = std::clamp(note, 0, 8 * 12 - 1);
  return ((clamped / 12) << 4) | (clamped % 12);
}

// Speed and tempo have commands of their own here, so the value needs no range to tell them apart
// as it does in modEffect. Command 0 means none, and writePackedRow leaves it out.
void s3mCommand(AddedEffect effect, int& command, int& parameter) {
  switch (effect.kind) {
    case EffectKind::Break: command = kCommandBreak; parameter = 0; break;
    case EffectKind::Speed: command = kCommandSpeed; parameter = effect.value; break;
    case EffectKind::Tempo: command = kCommandTempo; parameter = effect.value; break;
    case EffectKind::None: command = 0; parameter = 0; break;
  }
}

void writePackedRow(ByteWriter& out, const Song& song, int number, int row) {
  const Pattern empty;
  const Pattern& pattern =
      number < static_cast<int>(song.patterns.size()) ? song.patterns[static_cast<size_t>(number)] : empty;
  for (int channel = 0; channel < channelCount(song); ++channel) {
    Cell cell = pattern.at(row, channel);
    int command = 0, parameter = 0;
    // Timing effects are not requested because the header already carries the song's speed and
    // tempo.
    s3mCommand(addedEffect(song, number, row, channel, {.breaks = true, .timing = false}),
               command, parameter);
    // The byte holds the channel plus flags for what follows: a note and a break on channel 2 give
    // 0x02 | 0x20 | 0x80 = 0xA2, followed by four bytes.
    int what = channel;
    if (!cell.empty()) what |= kPackNoteInstrument;
    if (command != 0) what |= kPackCommand;
    // A channel with nothing to play must be skipped, not written without flags: for channel 0
    // that byte would be 0, which ends the row.
    if (what == channel) continue;
    out.u8(what);
    if (what & kPackNoteInstrument) {
      // Note and instrument travel as a pair, so a cell with only an instrument needs the
      // empty-note marker in the note's place.
      out.u8(cell.note == kNoNote ? kEmptyNote : s3mNote(cell.note));
      out.u8(cell.instrument);
    }
    if (what & kPackCommand) {
      out.u8(command);
      out.u8(parameter);
    }
  }
  // The zero ends the row and is written even for an empty row, so the reader can count all 64.
  out.u8(0);
}

void writePattern(ByteWriter& out, const Song& song, int number) {
  size_t start = out.size();
  out.u16le(0);  // packed length, patched below
  for (int row = 0; row < kFixedRows; ++row) writePackedRow(out, song, number, row);
  // The length counts its own two bytes: an empty pattern is 64 row ends plus 2, so 66.
  out.patchU16le(start, static_cast<unsigned>(out.size() - start));
}

// The record must stay exactly 80 bytes, five paragraphs, because writeS3m aligns only before the
// first one. The three pointer bytes must also stay at offset 13, where they are patched.
void writeInstrument(ByteWriter& out, const Instrument& instrument) {
  out.u8(1);  // sample
  out.fill(12, 0);  // DOS file name
  out.fill(3, 0);   // data parapointer, patched later
  out.u32le(static_cast<uint32_t>(instrument.data.size()));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopStart : 0));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? loopEnd(instrument) : 0));
  out.u8(std::clamp(instrument.volume, 0, 64));
  out.u8(0);
  out.u8(0);  // not packed
  out.u8(instrument.loops() ? 1 : 0);
  out.u32le(kBaseRate);
  out.fill(12, 0);
  out.text(instrument.name, 28);
  out.raw("SCRS");
}

// The target must already lie on a 16-byte boundary, as the division drops any remainder.
void patchParagraph(ByteWriter& out, size_t offset, size_t target) {
  out.patchU16le(offset, static_cast<unsigned>(target / 16));
}

}  // namespace

// Pointers come before the things they point to, so their space is filled with zeros first and
// patched as each record, pattern and sample gets its place.
std::string writeS3m(const Song& song) {
  ByteWriter out;
  std::vector<int> orders = paddedOrders(song);
  writeHeader(out, song, orders.size());
  for (int number : orders) out.u8(number);
  size_t instrumentPointers = out.size();
  out.fill(song.instruments.size() * 2, 0);
  size_t patternPointers = out.size();
  out.fill(static_cast<size_t>(song.storedPatterns()) * 2, 0);

  out.alignTo(16);
  std::vector<size_t> records;
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    // The start of each record is kept because its sample pointer can be set only in the last
    // loop.
    records.push_back(out.size());
    patchParagraph(out, instrumentPointers + 2 * i, out.size());
    writeInstrument(out, song.instruments[i]);
  }
  for (int number = 0; number < song.storedPatterns(); ++number) {
    out.alignTo(16);
    patchParagraph(out, patternPointers + 2 * static_cast<size_t>(number), out.size());
    writePattern(out, song, number);
  }
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    out.alignTo(16);
    size_t paragraph = out.size() / 16;
    // The sample pointer has 24 bits, with the high byte first and then the low word in
    // little-endian order. Data at offset 0x123450 is paragraph 0x12345, stored as 0x01 and then
    // the word 0x2345.
    out.patchU8(records[i] + 13, static_cast<int>(paragraph >> 16));
    out.patchU16le(records[i] + 14, static_cast<unsigned>(paragraph & 0xFFFF));
    writeUnsigned(out, song.instruments[i]);
  }
  return out.bytes();
}

}  // namespace zem::demo
