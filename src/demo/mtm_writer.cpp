// The MultiTracker module. Layout: the 66-byte header, 37-byte sample records, a 128-byte
// order table, the tracks (64 rows of 3 bytes, one channel each), the pattern table (32
// track numbers per pattern, 0 for an empty track), then the unsigned sample data. All 31
// sample slots are written, the unused ones empty, as the tracker itself keeps them.
#include "demo/mtm_writer.h"

#include <algorithm>
#include <vector>

#include "demo/added_effects.h"
#include "demo/byte_writer.h"
#include "demo/mod_layout.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kMaxChannels = 32;
constexpr int kSlots = 31;
constexpr int kVersion = 0x10;
constexpr int kNoteOffset = 24;  // the format's note 0 is two octaves below middle C

int channelCount(const Song& song) { return std::clamp(song.channels, 1, kMaxChannels); }

struct Tracks {
  std::vector<std::string> data;  // each 192 bytes
  std::vector<std::vector<int>> table;  // per pattern, per channel: track number or 0
};

std::string trackOf(const Song& song, int number, int channel, bool& used) {
  Pattern pattern = number < static_cast<int>(song.patterns.size())
                        ? song.patterns[static_cast<size_t>(number)]
                        : Pattern{};
  ByteWriter out;
  for (int row = 0; row < kFixedRows; ++row) {
    Cell cell = pattern.at(row, channel);
    AddedEffect added = addedEffect(song, number, row, channel, {.breaks = true, .timing = true});
    int command = 0, parameter = 0;
    modEffect(added, command, parameter);
    int note = cell.note == kNoNote ? 0 : std::clamp(cell.note - kNoteOffset, 1, 63);
    out.u8((note << 2) | ((cell.instrument >> 4) & 0x03));
    out.u8(((cell.instrument & 0x0F) << 4) | command);
    out.u8(parameter);
    used = used || !cell.empty() || command != 0;
  }
  return out.bytes();
}

Tracks collectTracks(const Song& song) {
  Tracks tracks;
  for (int number = 0; number < song.storedPatterns(); ++number) {
    std::vector<int> row(kMaxChannels, 0);
    for (int channel = 0; channel < channelCount(song); ++channel) {
      bool used = false;
      std::string data = trackOf(song, number, channel, used);
      if (!used) continue;
      tracks.data.push_back(data);
      row[static_cast<size_t>(channel)] = static_cast<int>(tracks.data.size());
    }
    tracks.table.push_back(row);
  }
  return tracks;
}

void writeHeader(ByteWriter& out, const Song& song, const Tracks& tracks) {
  out.raw("MTM");
  out.u8(kVersion);
  out.text(song.title, 20);
  out.u16le(static_cast<unsigned>(tracks.data.size()));
  out.u8(song.storedPatterns() - 1);
  out.u8(std::max(static_cast<int>(song.order.size()) - 1, 0));
  out.u16le(0);  // no comment
  out.u8(kSlots);
  out.u8(0);
  out.u8(kFixedRows);
  out.u8(channelCount(song));
  for (int channel = 0; channel < kMaxChannels; ++channel) out.u8(channel % 2 == 0 ? 3 : 12);
}

void writeSampleRecord(ByteWriter& out, const Instrument* instrument) {
  out.text(instrument ? instrument->name : "", 22);
  bool loops = instrument && instrument->loops();
  out.u32le(instrument ? static_cast<uint32_t>(instrument->data.size()) : 0);
  out.u32le(loops ? static_cast<uint32_t>(instrument->loopStart) : 0);
  out.u32le(loops ? static_cast<uint32_t>(loopEnd(*instrument)) : 0);
  out.u8(0);  // finetune
  out.u8(instrument ? std::clamp(instrument->volume, 0, 64) : 0);
  out.u8(0);  // 8-bit
}

}  // namespace

std::string writeMtm(const Song& song) {
  Tracks tracks = collectTracks(song);
  ByteWriter out;
  writeHeader(out, song, tracks);
  for (int slot = 0; slot < kSlots; ++slot)
    writeSampleRecord(out, slot < static_cast<int>(song.instruments.size())
                               ? &song.instruments[static_cast<size_t>(slot)]
                               : nullptr);
  for (size_t i = 0; i < 128; ++i) out.u8(i < song.order.size() ? song.order[i] : 0);
  for (const auto& track : tracks.data) out.raw(track);
  for (const auto& row : tracks.table)
    for (int track : row) out.u16le(static_cast<unsigned>(track));
  int count = std::min(kSlots, static_cast<int>(song.instruments.size()));
  for (int slot = 0; slot < count; ++slot) writeUnsigned(out, song.instruments[static_cast<size_t>(slot)]);
  return out.bytes();
}

}  // namespace zem::demo
