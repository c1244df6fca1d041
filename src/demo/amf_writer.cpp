// The DSMI AMF module, version 14. Layout: "AMF", the version, a 32-byte title, the
// sample, order, track and channel counts, 32 channel pannings, tempo and speed; per
// order position its row count and one track reference per channel; 65-byte sample
// records; the track map; the tracks (an event count, a type byte, 3-byte events); then
// the unsigned sample data. Every order position is a pattern of its own.
//
// Track references are 1-based places in the track map. Map place 1 holds track 0, the
// empty track, and every silent channel refers to it: readers differ on what a reference
// of 0 means, none on an explicit empty track.
#include "demo/amf_writer.h"

#include <algorithm>
#include <vector>

#include "demo/byte_writer.h"
#include "demo/sample_data.h"

namespace zem::demo {

namespace {

constexpr int kVersion = 14;
constexpr int kMaxChannels = 32;
constexpr int kNoteOffset = 12;      // the format's note 60 is middle C
constexpr int kEventInstrument = 0x80;
constexpr int kEmptyTrackReference = 1;

int channelCount(const Song& song) { return std::clamp(song.channels, 1, kMaxChannels); }

Pattern patternAt(const Song& song, int number) {
  return number >= 0 && number < static_cast<int>(song.patterns.size())
             ? song.patterns[static_cast<size_t>(number)]
             : Pattern{};
}

int volumeOf(const Song& song, int instrument) {
  if (instrument < 1 || instrument > static_cast<int>(song.instruments.size())) return 64;
  return std::clamp(song.instruments[static_cast<size_t>(instrument - 1)].volume, 0, 64);
}

// The events of one channel of a pattern, 3 bytes each; empty when it is silent.
std::string trackEvents(const Song& song, const Pattern& pattern, int channel) {
  ByteWriter out;
  for (int row = 0; row < pattern.rowCount(); ++row) {
    Cell cell = pattern.at(row, channel);
    if (cell.instrument > 0) {
      out.u8(row);
      out.u8(kEventInstrument);
      out.u8(cell.instrument - 1);
    }
    if (cell.note != kNoNote) {
      out.u8(row);
      out.u8(std::clamp(cell.note + kNoteOffset, 1, 0x7E));
      out.u8(volumeOf(song, cell.instrument));
    }
  }
  return out.bytes();
}

struct Tracks {
  std::vector<std::string> events;               // real tracks 1..n
  std::vector<std::vector<int>> references;      // per pattern, per channel
};

// One track per sounding channel of each stored pattern.
Tracks collectTracks(const Song& song) {
  Tracks tracks;
  for (int number = 0; number < song.storedPatterns(); ++number) {
    Pattern pattern = patternAt(song, number);
    std::vector<int> references;
    for (int channel = 0; channel < channelCount(song); ++channel) {
      std::string events = trackEvents(song, pattern, channel);
      if (events.empty()) {
        references.push_back(kEmptyTrackReference);
        continue;
      }
      tracks.events.push_back(events);
      references.push_back(static_cast<int>(tracks.events.size()) + kEmptyTrackReference);
    }
    tracks.references.push_back(references);
  }
  return tracks;
}

void writeHeader(ByteWriter& out, const Song& song, const Tracks& tracks) {
  out.raw("AMF");
  out.u8(kVersion);
  out.text(song.title, 32);
  out.u8(static_cast<int>(song.instruments.size()));
  out.u8(static_cast<int>(song.order.size()));
  out.u16le(static_cast<unsigned>(tracks.events.size() + 1));  // map places, the empty one too
  out.u8(channelCount(song));
  for (int channel = 0; channel < kMaxChannels; ++channel) out.u8(channel % 2 == 0 ? -32 : 32);
  out.u8(song.tempo);
  out.u8(song.speed);
}

void writeOrders(ByteWriter& out, const Song& song, const Tracks& tracks) {
  for (int number : song.order) {
    int rows = std::max(patternAt(song, number).rowCount(), 1);
    out.u16le(static_cast<unsigned>(rows));
    bool stored = number >= 0 && number < static_cast<int>(tracks.references.size());
    for (int channel = 0; channel < channelCount(song); ++channel)
      out.u16le(static_cast<unsigned>(stored ? tracks.references[static_cast<size_t>(number)][static_cast<size_t>(channel)]
                                             : kEmptyTrackReference));
  }
}

void writeSampleRecord(ByteWriter& out, const Instrument& instrument, int index) {
  out.u8(1);  // sample present
  out.text(instrument.name, 32);
  out.fill(13, 0);  // DOS file name
  out.u32le(static_cast<uint32_t>(index));
  out.u32le(static_cast<uint32_t>(instrument.data.size()));
  out.u16le(kBaseRate);
  out.u8(std::clamp(instrument.volume, 0, 64));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? instrument.loopStart : 0));
  out.u32le(static_cast<uint32_t>(instrument.loops() ? loopEnd(instrument) : 0));
}

void writeTracks(ByteWriter& out, const Tracks& tracks) {
  out.u16le(0);  // place 1: the empty track
  for (size_t i = 0; i < tracks.events.size(); ++i) out.u16le(static_cast<unsigned>(i + 1));
  for (const auto& events : tracks.events) {
    out.u16le(static_cast<unsigned>(events.size() / 3));
    out.u8(0);  // track type
    out.raw(events);
  }
}

}  // namespace

std::string writeAmf(const Song& song) {
  Tracks tracks = collectTracks(song);
  ByteWriter out;
  writeHeader(out, song, tracks);
  writeOrders(out, song, tracks);
  for (size_t i = 0; i < song.instruments.size(); ++i)
    writeSampleRecord(out, song.instruments[i], static_cast<int>(i + 1));
  writeTracks(out, tracks);
  for (const auto& instrument : song.instruments) writeUnsigned(out, instrument);
  return out.bytes();
}

}  // namespace zem::demo
