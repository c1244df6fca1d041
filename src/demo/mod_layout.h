// The parts the ProTracker-style layouts share: 30-byte sample records with big-endian
// word lengths, the 128-byte order table, 64-row patterns of 4-byte cells with Amiga
// periods, and signed sample data.
#pragma once

#include "demo/added_effects.h"
#include "demo/byte_writer.h"
#include "demo/song.h"

namespace zem::demo {

constexpr int kModChannels = 4;

// The Amiga period of a note, moved by octaves into the three octaves the format plays.
int amigaPeriod(int note);

// loopStartInBytes: the 15-sample layout counts the loop start in bytes, not words.
void writeModSampleRecord(ByteWriter& out, const Instrument* instrument, bool loopStartInBytes);
void writeModOrderTable(ByteWriter& out, const Song& song);
void writeModPatterns(ByteWriter& out, const Song& song);
void writeModSampleData(ByteWriter& out, const Song& song, int slots);

// The MOD effect number and parameter of an added effect.
void modEffect(AddedEffect effect, int& command, int& parameter);

}  // namespace zem::demo
