// Each format is one branch: a name and single bytes at the places its layout gives them.
// Nothing is validated; a file that does not follow its extension's layout is reported
// with whatever lies at those places.
#include "songinfo/module_formats.h"

#include <array>
#include <cctype>
#include <string>

#include "songinfo/later_formats.h"
#include "songinfo/module_scans.h"

namespace zem {
namespace {

struct ModSignature {
  std::string_view text;  // the 4 bytes at 1080
  std::string_view formatName;
  int16_t channels;
  bool noiseTrackerByName;  // an NST file of this layout is a NoiseTracker song
};

constexpr std::array<ModSignature, 6> kModSignatures = {{
    {"M.K.", "ProTracker-type MOD", 4, true},
    {"FLT4", "ProTracker-type MOD", 4, true},
    {"M!K!", "StarTrekker MOD", 4, false},  // taken as the 31-sample, 4-channel layout
    {"4CHN", "FastTracker MOD", 4, false},
    {"6CHN", "FastTracker MOD", 6, false},
    {"8CHN", "FastTracker MOD", 8, false},
}};

const ModSignature* modSignatureFor(std::string_view text) {
  for (const auto& signature : kModSignatures) {
    if (signature.text == text) return &signature;
  }
  return nullptr;
}

int16_t byteAt(ModuleBytes& bytes, int64_t offset) { return bytes.readByteAt(offset); }

// Sample records from 20, 30 bytes each; the marker is the high byte of the length word.
void fillMod(ModuleBytes& bytes, std::string_view fileName, ModuleStats& stats) {
  stats.firstMarker = 42;
  stats.markerStride = 30;
  const ModSignature* signature = modSignatureFor(bytes.readBlockAt(1080, 4));
  if (!signature) {  // the 15-sample layout has no signature
    stats.formatName = "SoundTracker MOD";
    stats.channels = 4;
    stats.patterns = byteAt(bytes, 470);
    stats.instrumentSlots = 15;
    return;
  }
  const bool noiseTracker = signature->noiseTrackerByName && fileName.back() == 'T';
  stats.formatName = noiseTracker ? "NoiseTracker NST" : signature->formatName;
  stats.channels = signature->channels;
  stats.patterns = byteAt(bytes, 950);
  stats.instrumentSlots = 31;
}

// Offset 27 is the index of the last order; the marker is the second byte of each
// 37-byte sample record's length.
void fillMtm(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "MultiTracker MTM";
  stats.channels = byteAt(bytes, 33);
  stats.patterns = static_cast<int16_t>(byteAt(bytes, 27) + 1);
  stats.instrumentSlots = 31;
  stats.firstMarker = 89;
  stats.markerStride = 37;
}

// The order list at 113 ends with 255; the marker is the lowest length byte of each
// 25-byte sample record.
void fill669(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "Composer 669";
  stats.channels = 8;
  stats.patterns = scanToEndMarker(bytes, 113);
  stats.instrumentSlots = byteAt(bytes, 110);
  stats.firstMarker = 510;
  stats.markerStride = 25;
}

// Offset 49 is the version byte, which is 16 in this format.
void fillFar(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "Farandole Composer FAR";
  stats.channels = byteAt(bytes, 49);
  stats.patterns = byteAt(bytes, 4711);
}

// Channel settings from 64, 255 marking a channel switched off.
void fillS3m(ModuleBytes& bytes, ModuleStats& stats) {
  stats.formatName = "ScreamTracker 3.0 S3M";
  stats.channels = scanToEndMarker(bytes, 64);
  stats.patterns = byteAt(bytes, 32);
  stats.instrumentSlots = byteAt(bytes, 34);
  stats.firstMarker = s3mFirstMarker(bytes);
  stats.markerStride = 80;
}

// 32-byte instrument records from 48; the marker is the low byte of the sample length.
void fillStm(ModuleBytes& bytes, ModuleStats& stats) {
  stats.formatName = "ScreamTracker STM";
  stats.channels = 4;
  stats.patterns = scanOrderList(bytes);
  stats.instrumentSlots = 31;
  stats.firstMarker = 64;
  stats.markerStride = 32;
}

// Both extensions are told apart by the first signature character of the S3M layout.
void fillScreamTracker(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  if (bytes.readByteAt(44) == 'S') {
    fillS3m(bytes, stats);
  } else {
    fillStm(bytes, stats);
  }
}

// Counts of samples, orders and channels at 36, 37 and 40; 65-byte sample records.
void fillAmf(ModuleBytes& bytes, std::string_view, ModuleStats& stats) {
  stats.formatName = "AMF";
  stats.channels = byteAt(bytes, 40);
  stats.patterns = byteAt(bytes, 37);
  stats.instrumentSlots = byteAt(bytes, 36);
  stats.firstMarker = 397;
  stats.markerStride = 65;
}

// In the order they are tested. The first bytes cover the fixed places and the usual
// instrument records; anything behind them is read on request.
constexpr std::array<FormatBranch, 6> kFormatBranches = {{
    {{"MOD", "NST"}, 1084, fillMod},           // up to the end of the signature
    {{"MTM", ""}, 1200, fillMtm},              // up to the end of the 31st marker
    {{"669", ""}, 2086, fill669},              // 64 sample records, the format's most
    {{"FAR", ""}, 4712, fillFar},              // up to the order count
    {{"STM", "S3M"}, 8049, fillScreamTracker}, // the search window for "SCR"
    {{"AMF", ""}, 4557, fillAmf},              // 64 sample records
}};

std::string upperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

const FormatBranch* formatBranchFor(std::string_view fileName) {
  if (fileName.size() < 3) return laterFormatBranchFor(fileName);
  const std::string extension = upperCased(fileName.substr(fileName.size() - 3));
  for (const auto& branch : kFormatBranches) {
    for (std::string_view candidate : branch.extensions) {
      if (!candidate.empty() && candidate == extension) return &branch;
    }
  }
  return laterFormatBranchFor(fileName);
}

ModuleStats identifyBytes(const FormatBranch& branch, std::string_view fileName,
                          ModuleBytes& bytes) {
  ModuleStats stats;
  branch.fill(bytes, upperCased(fileName), stats);
  stats.usedInstruments = countUsedInstruments(bytes, stats);
  return stats;
}

}  // namespace zem
