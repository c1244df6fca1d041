// The shared ProTracker-style layout.
#include "demo/mod_layout.h"

#include <algorithm>
#include <array>

#include "demo/added_effects.h"

namespace zem::demo {

namespace {

// Finetune-0 periods of the three playable octaves; C of the middle octave plays a sample
// at its base rate.
constexpr std::array<int, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // low octave
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // middle octave
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // high octave
};
// Index 0 of the period table stands for this note, so middle C is index 12 and gets period 428.
constexpr int kLowestNote = kMiddleC - 12;
constexpr int kPatternsStoredMax = 64;

// An odd byte count rounds up, so 5 bytes count as 3 words; writeModSampleData adds the byte that
// makes this true.
unsigned wordsOf(size_t bytes) { return static_cast<unsigned>((bytes + 1) / 2); }

// The instrument number is split: its high nibble shares the first byte with the period's top
// bits, its low nibble shares the third with the command. Instrument 0x12 with period 428 (0x1AC)
// and a break gives 0x11 first and 0x2D third.
void writeCell(ByteWriter& out, Cell cell, AddedEffect added) {
  int period = cell.note == kNoNote ? 0 : amigaPeriod(cell.note);
  int instrument = cell.instrument;
  int command = 0, parameter = 0;
  modEffect(added, command, parameter);
  out.u8((instrument & 0xF0) | (period >> 8));
  out.u8(period);
  out.u8(((instrument & 0x0F) << 4) | command);
  out.u8(parameter);
}

}  // namespace

int amigaPeriod(int note) {
  // Whole octaves are added or taken until the index fits, so the note keeps its name: index -3
  // becomes 9 (period 508), and 36 becomes 24 (period 214).
  int index = note - kLowestNote;
  while (index < 0) index += 12;
  while (index >= static_cast<int>(kPeriods.size())) index -= 12;
  return kPeriods[static_cast<size_t>(index)];
}

void modEffect(AddedEffect effect, int& command, int& parameter) {
  switch (effect.kind) {
    case EffectKind::Break: command = 0x0D; parameter = 0; break;
    // Speed and tempo share command 0x0F and players tell them apart by the parameter, below 32
    // being a speed. The two clamps keep each value on its own side.
    case EffectKind::Speed: command = 0x0F; parameter = std::clamp(effect.value, 1, 31); break;
    case EffectKind::Tempo: command = 0x0F; parameter = std::clamp(effect.value, 32, 255); break;
    case EffectKind::None: command = 0; parameter = 0; break;
  }
}

void writeModSampleRecord(ByteWriter& out, const Instrument* instrument, bool loopStartInBytes) {
  // A null instrument still fills a whole 30-byte record, because the fields after the records sit
  // at fixed offsets.
  if (instrument == nullptr) {
    out.fill(22, 0);
    out.u16be(0);
    out.u8(0);
    out.u8(0);
    out.u16be(0);
    out.u16be(1);
    return;
  }
  out.text(instrument->name, 22);
  out.u16be(wordsOf(instrument->data.size()));
  out.u8(0);  // finetune
  out.u8(std::clamp(instrument->volume, 0, 64));
  if (instrument->loops()) {
    // In words an odd start rounds down, so byte 101 becomes word 50, while the loop length rounds
    // up.
    size_t start = loopStartInBytes ? instrument->loopStart : instrument->loopStart / 2;
    out.u16be(static_cast<unsigned>(start));
    out.u16be(wordsOf(instrument->loopLength));
  } else {
    out.u16be(0);
    out.u16be(1);  // one word: no loop
  }
}

void writeModOrderTable(ByteWriter& out, const Song& song) {
  for (size_t i = 0; i < 128; ++i)
    out.u8(i < song.order.size() ? song.order[i] : 0);
}

void writeModPatterns(ByteWriter& out, const Song& song) {
  int stored = std::min(song.storedPatterns(), kPatternsStoredMax);
  for (int number = 0; number < stored; ++number) {
    // A stored number past the end of the pattern list is written as an empty pattern, which keeps
    // later patterns at their expected offsets.
    Pattern pattern = number < static_cast<int>(song.patterns.size())
                          ? song.patterns[static_cast<size_t>(number)]
                          : Pattern{};
    for (int row = 0; row < kFixedRows; ++row)
      for (int channel = 0; channel < kModChannels; ++channel)
        writeCell(out, pattern.at(row, channel),
                  addedEffect(song, number, row, channel, {.breaks = true, .timing = true}));
  }
}

void writeModSampleData(ByteWriter& out, const Song& song, int slots) {
  int count = std::min(slots, static_cast<int>(song.instruments.size()));
  for (int i = 0; i < count; ++i) {
    const auto& data = song.instruments[static_cast<size_t>(i)].data;
    for (int8_t sample : data) out.u8(sample);
    // The pad byte keeps the next sample at the place that the rounded word lengths in the records
    // imply.
    if (data.size() % 2 != 0) out.u8(0);
  }
}

}  // namespace zem::demo
