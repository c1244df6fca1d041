// The later formats: XM and the IT layout give every figure their header holds; the
// others their name, and PTM its plain counts. The channel count of the IT layout is the
// highest channel its patterns write to: its channel table keeps all 64 channels switched
// on in most files, which would ask for the tallest screen every time.
#include "songinfo/later_formats.h"

#include <algorithm>
#include <array>

#include "catalogue/module_extensions.h"

namespace zem {
namespace {

constexpr int16_t kMaxFigure = 32767;

uint16_t u16At(ModuleBytes& bytes, int64_t offset) {
  return static_cast<uint16_t>(bytes.readByteAt(offset) | bytes.readByteAt(offset + 1) << 8);
}

uint32_t u32At(ModuleBytes& bytes, int64_t offset) {
  return u16At(bytes, offset) | static_cast<uint32_t>(u16At(bytes, offset + 2)) << 16;
}

int16_t figure(uint32_t value) { return static_cast<int16_t>(std::min<uint32_t>(value, kMaxFigure)); }

void fillNamed(ModuleBytes&, std::string_view fileName, ModuleStats& stats) {
  stats.formatName = moduleExtensionFor(fileName)->formatName;
}

// The sample headers follow each instrument header; the instruments follow the patterns,
// each of which gives its own length.
int16_t xmSampleCount(ModuleBytes& bytes, uint16_t patterns, uint16_t instruments) {
  int64_t at = 60 + int64_t{u32At(bytes, 60)};
  for (uint16_t p = 0; p < patterns && at < bytes.length(); ++p)
    at += int64_t{u32At(bytes, at)} + u16At(bytes, at + 7);
  uint32_t samples = 0;
  for (uint16_t i = 0; i < instruments && at < bytes.length(); ++i) {
    const uint32_t headerSize = u32At(bytes, at);
    const uint16_t count = u16At(bytes, at + 27);
    if (headerSize == 0) return figure(samples);  // damaged: stop where it is known
    samples += count;
    if (count == 0) {
      at += headerSize;
      continue;
    }
    const uint32_t sampleHeaderSize = u32At(bytes, at + 29);
    int64_t data = 0;
    const int64_t headers = at + headerSize;
    for (uint16_t s = 0; s < count; ++s) data += u32At(bytes, headers + int64_t{s} * sampleHeaderSize);
    at = headers + int64_t{count} * sampleHeaderSize + data;
  }
  return figure(samples);
}

// Song length at 64, channels at 68, patterns at 70, instruments at 72.
void fillXm(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "FastTracker II XM";
  const uint16_t patterns = u16At(bytes, 70), instruments = u16At(bytes, 72);
  stats.orders = figure(u16At(bytes, 64));
  stats.channels = figure(u16At(bytes, 68));
  stats.patterns = figure(patterns);
  stats.instrumentSlots = figure(instruments);
  stats.samples = xmSampleCount(bytes, patterns, instruments);
}

// The highest channel any packed pattern writes a note, instrument, volume or command to.
int16_t itChannelsUsed(ModuleBytes& bytes, int64_t patternOffsets, uint16_t patterns) {
  int used = 0;
  for (uint16_t p = 0; p < patterns; ++p) {
    const uint32_t at = u32At(bytes, patternOffsets + 4 * int64_t{p});
    if (at == 0 || at >= bytes.length()) continue;  // an empty pattern
    const std::string data = bytes.readBlockAt(at + 8, u16At(bytes, at));
    std::array<uint8_t, 64> masks{};
    for (size_t k = 0; k < data.size();) {
      const auto channelByte = static_cast<uint8_t>(data[k++]);
      if (channelByte == 0) continue;  // end of row
      const int channel = (channelByte - 1) & 63;
      if ((channelByte & 0x80) && k < data.size()) masks[channel] = static_cast<uint8_t>(data[k++]);
      const uint8_t mask = masks[channel];
      k += (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + 2 * ((mask >> 3) & 1);
      if (mask != 0) used = std::max(used, channel + 1);
    }
  }
  return static_cast<int16_t>(used);
}

// Counts at 32 (order bytes, ending in 255s), 34 (instruments), 36 (samples) and 38
// (patterns); the order list at 192, then the instrument, sample and pattern offsets.
// A song whose flags at 44 leave instruments off plays its samples alone.
void fillImpulse(ModuleBytes& bytes, ModuleStats& stats) {
  const uint16_t orderCount = u16At(bytes, 32), instruments = u16At(bytes, 34);
  const uint16_t samples = u16At(bytes, 36), patterns = u16At(bytes, 38);
  int16_t orders = static_cast<int16_t>(std::min<uint16_t>(orderCount, 256));
  while (orders > 0 && bytes.readByteAt(192 + orders - 1) == 255) --orders;  // the end
  stats.orders = orders;
  stats.patterns = figure(patterns);
  constexpr int kUsesInstruments = 4;
  stats.instrumentSlots = (u16At(bytes, 44) & kUsesInstruments) ? figure(instruments) : 0;
  stats.samples = figure(samples);
  const int64_t patternOffsets = 192 + int64_t{orderCount} + 4 * (int64_t{instruments} + samples);
  stats.channels = itChannelsUsed(bytes, patternOffsets, patterns);
}

void fillIt(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "Impulse Tracker IT";
  fillImpulse(bytes, stats);
}

void fillMptm(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "OpenMPT MPTM";
  fillImpulse(bytes, stats);
}

// Orders at 32, samples at 34, patterns at 36, channels at 38.
void fillPtm(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "PolyTracker PTM";
  stats.orders = figure(u16At(bytes, 32));
  stats.samples = figure(u16At(bytes, 34));
  stats.patterns = figure(u16At(bytes, 36));
  stats.channels = figure(u16At(bytes, 38));
}

constexpr FormatBranch kXm = {{"XM", ""}, 336, fillXm};  // the header and order table
constexpr FormatBranch kIt = {{"IT", ""}, 1024, fillIt};  // orders and the first offsets
constexpr FormatBranch kMptm = {{"MPT", ""}, 1024, fillMptm};
constexpr FormatBranch kPtm = {{"PTM", ""}, 48, fillPtm};
constexpr FormatBranch kNamed = {{"", ""}, 0, fillNamed};

}  // namespace

const FormatBranch* laterFormatBranchFor(std::string_view fileName) {
  const ModuleExtension* format = moduleExtensionFor(fileName);
  if (!format) return nullptr;
  for (const FormatBranch* branch : {&kXm, &kIt, &kMptm, &kPtm}) {
    if (branch->extensions[0] == format->extension) return branch;
  }
  return &kNamed;
}

}  // namespace zem
