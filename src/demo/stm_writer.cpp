// The ScreamTracker 2 module. Layout: the 48-byte header, 31 sample records of 32 bytes,
// a 128-byte order list ended by 99, 64-row patterns of 4-byte cells, then the signed
// sample data, each sample on a 16-byte paragraph that its record points to.
#include "demo/stm_writer.h"

#include <algorithm>
#include <vector>

#include "demo/added_effects.h"
#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

// Appends the module front to back in one buffer and goes back only to patch. Sample records are
// written before the position of their data is known, so each holds a zero paragraph until its
// sample is appended. Slots without an instrument and patterns the song lacks are still written,
// as blanks, because readers find everything after them by fixed sizes.
constexpr int kChannels = 4;
constexpr int kSlots = 31;
constexpr int kOrderEntries = 128;
constexpr int kOrderEnd = 99;
constexpr int kVersionMinor = 21;
constexpr int kEmptyNote = 0xFF;
constexpr int kNoVolume = 65;
constexpr int kNoLoop = 0xFFFF;
constexpr int kCommandSpeed = 1;  // A
constexpr int kCommandBreak = 3;  // C

void writeHeader(ByteWriter& out, const Song& song) {
  out.text(song.title, 20);
  out.raw("!Scream!");
  out.u8(0x1A);
  out.u8(2);  // module
  out.u8(2);
  out.u8(kVersionMinor);
  // The clamp keeps the speed within four bits: 6 becomes 0x60.
  out.u8(std::clamp(song.speed, 1, 15) << 4);  // speed in the high nibble
  out.u8(song.storedPatterns());
  out.u8(64);  // global volume
  // Pads the 35 bytes written so far to 48.
  out.fill(13, 0);
}

void writeSampleRecord(ByteWriter& out, const Instrument* instrument) {
  out.text(instrument ? instrument->name : "", 12);
  out.u8(0);
  out.u8(0);      // disk
  out.u16le(0);   // data paragraph, patched later
  // Both branches write seven bytes, so a record stays 32 bytes long with or without an
  // instrument.
  if (instrument == nullptr) {
    out.u16le(0);
    out.u16le(0);
    out.u16le(kNoLoop);
    out.u8(0);
  } else {
    out.u16le(static_cast<unsigned>(instrument->data.size()));
    out.u16le(static_cast<unsigned>(instrument->loops() ? instrument->loopStart : 0));
    out.u16le(static_cast<unsigned>(instrument->loops() ? loopEnd(*instrument) : kNoLoop));
    out.u8(std::clamp(instrument->volume, 0, 64));
  }
  out.u8(0);
  out.u16le(kBaseRate);
  out.fill(6, 0);
}

int stmNote(int note) {
  // Notes are held to six octaves from 24 up, then split into octave and semitone nibbles: middle
  // C, 48, becomes 24 and so 0x20.
  int clamped = std::clamp(note, 24, 24 + 6 * 12 - 1) - 24;
  return ((clamped / 12) << 4) | (clamped % 12);
}

void writeCell(ByteWriter& out, Cell cell, AddedEffect added) {
  int command = 0;
  if (added.kind == EffectKind::Break) command = kCommandBreak;
  if (added.kind == EffectKind::Speed) command = kCommandSpeed;
  out.u8(cell.note == kNoNote ? kEmptyNote : stmNote(cell.note));
  // The volume is split over two bytes: 65 leaves its low three bits, 1, beside the instrument and
  // its upper bits, 8, in the next byte's high nibble. Instrument 3 gives 0x19, then 0x80 plus the
  // command.
  out.u8((cell.instrument << 3) | (kNoVolume & 0x07));
  out.u8(((kNoVolume >> 3) << 4) | command);
  out.u8(added.kind == EffectKind::Speed ? added.value << 4 : 0);
}

void writePatterns(ByteWriter& out, const Song& song) {
  for (int number = 0; number < song.storedPatterns(); ++number) {
    // A number the order plays but the song lacks gets an empty pattern, whose cells all read as
    // silent.
    Pattern pattern = number < static_cast<int>(song.patterns.size())
                          ? song.patterns[static_cast<size_t>(number)]
                          : Pattern{};
    for (int row = 0; row < kFixedRows; ++row)
      for (int channel = 0; channel < kChannels; ++channel)
        writeCell(out, pattern.at(row, channel),
                  addedEffect(song, number, row, channel, {.breaks = true, .timing = false}));
  }
}

}  // namespace

std::string writeStm(const Song& song) {
  ByteWriter out;
  writeHeader(out, song);
  // Taken before the first record, as the base for the patches below.
  size_t records = out.size();
  for (int slot = 0; slot < kSlots; ++slot)
    writeSampleRecord(out, slot < static_cast<int>(song.instruments.size())
                               ? &song.instruments[static_cast<size_t>(slot)]
                               : nullptr);
  for (int i = 0; i < kOrderEntries; ++i)
    out.u8(i < static_cast<int>(song.order.size()) ? song.order[static_cast<size_t>(i)] : kOrderEnd);
  writePatterns(out, song);
  int count = std::min(kSlots, static_cast<int>(song.instruments.size()));
  for (int slot = 0; slot < count; ++slot) {
    // The pointer counts 16-byte units, so padding must come before the division, and the patch
    // before the data moves the end on. Slot 2's field is at 48 + 64 + 14 = 126.
    out.alignTo(16);
    out.patchU16le(records + 32 * static_cast<size_t>(slot) + 14, static_cast<unsigned>(out.size() / 16));
    writeSigned(out, song.instruments[static_cast<size_t>(slot)]);
  }
  return out.bytes();
}

}  // namespace zem::demo
