// The FastTracker II module. Layout: the 60-byte identification, the 276-byte song
// header with its 256 orders, each pattern's 9-byte header and packed rows, then each
// instrument's 263-byte header, its one 40-byte sample header and the sample as deltas.
#include "demo/xm_writer.h"

#include <algorithm>

#include "demo/added_effects.h"
#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kMaxChannels = 32;
constexpr unsigned kSongHeaderSize = 276;
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kSampleHeaderSize = 40;
constexpr int kVersion = 0x0104;
constexpr int kLinearFrequencies = 1;
constexpr int kPacked = 0x80;
constexpr int kPackNote = 0x01, kPackInstrument = 0x02, kPackEffect = 0x08, kPackParameter = 0x10;
constexpr int kEffectBreak = 0x0D;
constexpr int kEffectSpeed = 0x0F;
constexpr int kForwardLoop = 1;
constexpr int kCentre = 128;

int channelCount(const Song& song) { return std::clamp(song.channels, 1, kMaxChannels); }

// C-0 is note 1; middle C (C-4) plays a sample of relative note 0 at 8363 Hz.
int xmNote(int note) { return std::clamp(note, 0, 95) + 1; }

void writeHeader(ByteWriter& out, const Song& song) {
  out.raw("Extended Module: ");
  out.text(song.title, 20);
  out.u8(0x1A);
  out.text("ZEM Shell demo", 20, ' ');
  out.u16le(kVersion);
  out.u32le(kSongHeaderSize);
  out.u16le(static_cast<unsigned>(song.order.size()));
  out.u16le(0);  // restart position
  out.u16le(static_cast<unsigned>(channelCount(song)));
  out.u16le(static_cast<unsigned>(song.storedPatterns()));
  out.u16le(static_cast<unsigned>(song.instruments.size()));
  out.u16le(kLinearFrequencies);
  out.u16le(static_cast<unsigned>(song.speed));
  out.u16le(static_cast<unsigned>(song.tempo));
  for (size_t k = 0; k < 256; ++k) out.u8(k < song.order.size() ? song.order[k] : 0);
}

void writeCell(ByteWriter& out, const Cell& cell, AddedEffect effect) {
  int what = kPacked;
  if (cell.note != kNoNote) what |= kPackNote;
  if (cell.instrument != 0) what |= kPackInstrument;
  if (effect.kind == EffectKind::Break) what |= kPackEffect;  // D00
  if (effect.kind == EffectKind::Speed || effect.kind == EffectKind::Tempo)
    what |= kPackEffect | kPackParameter;
  out.u8(what);
  if (what & kPackNote) out.u8(xmNote(cell.note));
  if (what & kPackInstrument) out.u8(cell.instrument);
  if (what & kPackEffect) out.u8(effect.kind == EffectKind::Break ? kEffectBreak : kEffectSpeed);
  if (what & kPackParameter) out.u8(effect.value);
}

void writePattern(ByteWriter& out, const Song& song, int number) {
  const Pattern empty;
  const Pattern& pattern =
      number < static_cast<int>(song.patterns.size()) ? song.patterns[static_cast<size_t>(number)] : empty;
  out.u32le(9);
  out.u8(0);  // packing type
  out.u16le(kFixedRows);
  const size_t sizeAt = out.size();
  out.u16le(0);  // packed size, patched below
  for (int row = 0; row < kFixedRows; ++row) {
    for (int channel = 0; channel < channelCount(song); ++channel) {
      writeCell(out, pattern.at(row, channel),
                addedEffect(song, number, row, channel, {.breaks = true, .timing = false}));
    }
  }
  out.patchU16le(sizeAt, static_cast<unsigned>(out.size() - sizeAt - 2));
}

void writeInstrument(ByteWriter& out, const Instrument& instrument) {
  out.u32le(kInstrumentHeaderSize);
  out.text(instrument.name, 22);
  out.u8(0);     // type
  out.u16le(1);  // one sample
  out.u32le(kSampleHeaderSize);
  out.fill(kInstrumentHeaderSize - 33, 0);  // keymap, envelopes off, no vibrato or fadeout

  out.u32le(static_cast<uint32_t>(instrument.data.size()));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopStart : 0));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopLength : 0));
  out.u8(std::clamp(instrument.volume, 0, 64));
  out.u8(0);  // finetune
  out.u8(instrument.loops() ? kForwardLoop : 0);
  out.u8(kCentre);
  out.u8(0);  // relative note
  out.u8(0);
  out.text(instrument.name, 22);
}

// Each byte the difference from the one before it.
void writeDeltas(ByteWriter& out, const Instrument& instrument) {
  int8_t previous = 0;
  for (int8_t sample : instrument.data) {
    out.u8(static_cast<int>(static_cast<uint8_t>(sample - previous)));
    previous = sample;
  }
}

}  // namespace

std::string writeXm(const Song& song) {
  ByteWriter out;
  writeHeader(out, song);
  for (int number = 0; number < song.storedPatterns(); ++number) writePattern(out, song, number);
  for (const auto& instrument : song.instruments) {
    writeInstrument(out, instrument);
    writeDeltas(out, instrument);
  }
  return out.bytes();
}

}  // namespace zem::demo
