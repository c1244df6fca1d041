// The Impulse Tracker module in sample mode. Layout: the 192-byte header with its channel
// pan and volume tables, the order list ending in 255, the sample and pattern offsets,
// the 80-byte sample headers, the packed patterns, then the signed sample data.
#include "demo/it_writer.h"

#include <algorithm>
#include <vector>

#include "demo/added_effects.h"
#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kMaxChannels = 64;
constexpr unsigned kTrackerVersion = 0x0214;
constexpr unsigned kStereoLinear = 1 | 8;
constexpr int kChannelOff = 128;
constexpr int kCentre = 32;
constexpr int kOrderEnd = 255;
constexpr size_t kSampleHeaderSize = 80;
constexpr int kSamplePresent = 1, kSampleLoops = 16;
constexpr int kSignedSamples = 1;
constexpr int kMaskNote = 1, kMaskInstrument = 2, kMaskCommand = 8;
constexpr int kCommandSpeed = 1;   // A
constexpr int kCommandBreak = 3;   // C
constexpr int kCommandTempo = 20;  // T

int channelCount(const Song& song) { return std::clamp(song.channels, 1, kMaxChannels); }

// IT names octaves one higher: its C-5 is middle C, played at the sample's C5 rate.
int itNote(int note) { return std::clamp(note + 12, 0, 119); }

void writeHeader(ByteWriter& out, const Song& song, size_t orders) {
  out.raw("IMPM");
  out.text(song.title, 26);
  out.u16le(0x1004);  // row highlights
  out.u16le(static_cast<unsigned>(orders));
  out.u16le(0);  // sample mode: no instruments
  out.u16le(static_cast<unsigned>(song.instruments.size()));
  out.u16le(static_cast<unsigned>(song.storedPatterns()));
  out.u16le(kTrackerVersion);
  out.u16le(kTrackerVersion);
  out.u16le(kStereoLinear);
  out.u16le(0);  // no message
  out.u8(128);   // global volume
  out.u8(48);    // mixing volume
  out.u8(song.speed);
  out.u8(song.tempo);
  out.u8(128);  // separation
  out.u8(0);
  out.u16le(0);  // message length
  out.u32le(0);  // message offset
  out.u32le(0);
  for (int channel = 0; channel < kMaxChannels; ++channel)
    out.u8(channel < channelCount(song) ? kCentre : kCentre | kChannelOff);
  out.fill(kMaxChannels, 64);  // channel volumes
}

void itCommand(AddedEffect effect, int& command, int& parameter) {
  switch (effect.kind) {
    case EffectKind::Break: command = kCommandBreak; parameter = 0; break;
    case EffectKind::Speed: command = kCommandSpeed; parameter = effect.value; break;
    case EffectKind::Tempo: command = kCommandTempo; parameter = effect.value; break;
    case EffectKind::None: command = 0; parameter = 0; break;
  }
}

void writePattern(ByteWriter& out, const Song& song, int number) {
  const Pattern empty;
  const Pattern& pattern =
      number < static_cast<int>(song.patterns.size()) ? song.patterns[static_cast<size_t>(number)] : empty;
  const size_t start = out.size();
  out.u16le(0);  // packed length, patched below
  out.u16le(kFixedRows);
  out.u32le(0);
  for (int row = 0; row < kFixedRows; ++row) {
    for (int channel = 0; channel < channelCount(song); ++channel) {
      const Cell cell = pattern.at(row, channel);
      int command = 0, parameter = 0;
      itCommand(addedEffect(song, number, row, channel, {.breaks = true, .timing = false}),
                command, parameter);
      int mask = 0;
      if (cell.note != kNoNote) mask |= kMaskNote;
      if (cell.instrument != 0) mask |= kMaskInstrument;
      if (command != 0) mask |= kMaskCommand;
      if (mask == 0) continue;
      out.u8((channel + 1) | 0x80);  // a mask follows
      out.u8(mask);
      if (mask & kMaskNote) out.u8(itNote(cell.note));
      if (mask & kMaskInstrument) out.u8(cell.instrument);
      if (mask & kMaskCommand) {
        out.u8(command);
        out.u8(parameter);
      }
    }
    out.u8(0);  // end of row
  }
  out.patchU16le(start, static_cast<unsigned>(out.size() - start - 8));
}

// The data offset at +72 is patched once the data's place is known.
void writeSampleHeader(ByteWriter& out, const Instrument& instrument) {
  out.raw("IMPS");
  out.fill(12, 0);  // DOS file name
  out.u8(0);
  out.u8(64);  // global volume
  out.u8(kSamplePresent | (instrument.loops() ? kSampleLoops : 0));
  out.u8(std::clamp(instrument.volume, 0, 64));
  out.text(instrument.name, 26);
  out.u8(kSignedSamples);
  out.u8(0);  // no default pan
  out.u32le(static_cast<uint32_t>(instrument.data.size()));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopStart : 0));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? loopEnd(instrument) : 0));
  out.u32le(kBaseRate);
  out.u32le(0);  // no sustain loop
  out.u32le(0);
  out.u32le(0);  // data offset
  out.fill(4, 0);  // no vibrato
}

void patchU32le(ByteWriter& out, size_t offset, size_t value) {
  out.patchU16le(offset, static_cast<unsigned>(value & 0xFFFF));
  out.patchU16le(offset + 2, static_cast<unsigned>(value >> 16));
}

}  // namespace

std::string writeIt(const Song& song) {
  ByteWriter out;
  std::vector<int> orders(song.order.begin(), song.order.end());
  orders.push_back(kOrderEnd);
  writeHeader(out, song, orders.size());
  for (int number : orders) out.u8(number);
  const size_t sampleOffsets = out.size();
  out.fill(song.instruments.size() * 4, 0);
  const size_t patternOffsets = out.size();
  out.fill(static_cast<size_t>(song.storedPatterns()) * 4, 0);

  std::vector<size_t> headers;
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    headers.push_back(out.size());
    patchU32le(out, sampleOffsets + 4 * i, out.size());
    writeSampleHeader(out, song.instruments[i]);
  }
  for (int number = 0; number < song.storedPatterns(); ++number) {
    patchU32le(out, patternOffsets + 4 * static_cast<size_t>(number), out.size());
    writePattern(out, song, number);
  }
  for (size_t i = 0; i < song.instruments.size(); ++i) {
    patchU32le(out, headers[i] + kSampleHeaderSize - 8, out.size());
    writeSigned(out, song.instruments[i]);
  }
  return out.bytes();
}

}  // namespace zem::demo
