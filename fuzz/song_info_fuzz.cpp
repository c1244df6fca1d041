// Fuzz target: a module's format name and figures from any bytes under each of the
// known extensions. The shell reads the first bytes and fetches the rest on request; that
// must give what the whole file in memory gives, also when the file turns out shorter
// than its length said. Input: an extension choice, a count of bytes cut off after
// opening, then the file.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songinfo/module_bytes.h"
#include "songinfo/module_formats.h"

namespace {

using namespace zem;
using fuzz::check;

constexpr std::array<std::string_view, 8> kFileNames = {
    "SONG.MOD", "SONG.NST", "SONG.MTM", "SONG.669",
    "SONG.FAR", "SONG.STM", "SONG.S3M", "song.amf"};

bool sameStats(const ModuleStats& a, const ModuleStats& b) {
  return a.formatName == b.formatName && a.channels == b.channels &&
         a.patterns == b.patterns && a.instrumentSlots == b.instrumentSlots &&
         a.usedInstruments == b.usedInstruments && a.firstMarker == b.firstMarker &&
         a.markerStride == b.markerStride;
}

// The file as the shell opens it: its first bytes and length, then `left` for the later
// reads, the file having lost its last bytes in between.
ModuleBytes openedFile(const std::string& file, size_t headerBytes, const std::string& left) {
  FileHeader header{file.substr(0, headerBytes), static_cast<int64_t>(file.size())};
  return ModuleBytes(header, [left](int64_t offset, size_t count) -> std::optional<std::string> {
    if (offset >= static_cast<int64_t>(left.size())) return std::nullopt;
    return left.substr(static_cast<size_t>(offset), count);
  });
}

// What those reads see: the first bytes as opened, then what is left, then blanks.
std::string seenBytes(const std::string& file, size_t headerBytes, const std::string& left) {
  std::string seen = file.substr(0, headerBytes);
  if (left.size() > seen.size()) seen += left.substr(seen.size());
  seen.resize(file.size(), static_cast<char>(kBlankByte));
  return seen;
}

void checkFigures(const ModuleStats& stats) {
  check(!stats.formatName.empty(), "a known extension always names a format");
  check(stats.channels >= 0 && stats.patterns >= 0 && stats.instrumentSlots >= 0,
        "figures are never negative");
  check(stats.usedInstruments >= 0 && stats.usedInstruments <= stats.instrumentSlots,
        "the used instruments are among the slots");
  check(stats.firstMarker.has_value() || stats.usedInstruments == 0,
        "without a marker no instrument counts as used");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::string_view fileName = kFileNames[input.takeByte() % kFileNames.size()];
  const size_t cut = input.takeByte();
  const std::string file = input.takeRest();

  const FormatBranch* branch = formatBranchFor(fileName);
  check(branch != nullptr, "every module extension has a branch");
  ModuleBytes whole(file);
  const ModuleStats stats = identifyBytes(*branch, fileName, whole);
  checkFigures(stats);

  const std::string left = file.substr(0, file.size() - std::min(cut, file.size()));
  ModuleBytes opened = openedFile(file, branch->headerBytes, left);
  ModuleBytes seen(seenBytes(file, branch->headerBytes, left));
  check(sameStats(identifyBytes(*branch, fileName, opened), identifyBytes(*branch, fileName, seen)),
        "reading on request gives the figures of the bytes in memory");
  return 0;
}
