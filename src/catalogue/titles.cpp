// Reading titles and sizes from the directory. Each file is opened once for its length
// and its first bytes: 26, or what a later format's title needs.
#include "catalogue/titles.h"

#include <algorithm>
#include <array>

#include "catalogue/directory.h"
#include "catalogue/header_threads.h"
#include "catalogue/module_extensions.h"
#include "catalogue/sort.h"
#include "catalogue/state_file.h"
#include "console/primitives.h"

namespace zem {
namespace {

struct TitleRule {
  std::string_view tail;
  size_t first;   // header byte where the title starts
  size_t length;  // 0: an archive, titled by its tail
};

constexpr std::array<TitleRule, 9> kTitleRules = {{
    {"669", 2, 24},  // the song message follows a 2-byte signature
    {"MTM", 4, 20},  // the name follows the 4-byte signature and version
    {"FAR", 4, 22},  // the name follows the 4-byte signature
    {"AMF", 4, 22},  // the name follows the 4-byte signature and version
    {"ZIP", 0, 0},   // archives are titled by their tail
    {"ARJ", 0, 0},   // likewise
    {"LZH", 0, 0},   // likewise
    {"S3M", 0, 24},  // the name opens the header
    {"STM", 0, 24},  // the name opens the header
}};
constexpr TitleRule kDefaultRule = {"", 0, 20};  // MOD, NST and the straddling tails

// Every rule's tail has three characters, compared in place: this runs for every file.
const TitleRule& ruleFor(std::string_view tail) {
  if (tail.size() != 3) return kDefaultRule;
  for (const auto& rule : kTitleRules) {
    if (rule.tail[0] == tail[0] && rule.tail[1] == tail[1] && rule.tail[2] == tail[2]) return rule;
  }
  return kDefaultRule;
}

std::string_view tailOf(std::string_view name) {
  return name.size() > 3 ? name.substr(name.size() - 3) : name;
}

// A name the older rule accepts keeps its older title rule.
const ModuleExtension* moduleTitleFormat(std::string_view name) {
  return hasOlderSongTail(name) ? nullptr : moduleExtensionFor(name);
}

// The title cut and padded as it is made, so that it needs one allocation.
std::string fittedTitleOf(std::string_view name, std::string_view header) {
  std::string title;
  title.reserve(kTitleLength);
  const TitleRule& rule = ruleFor(tailOf(name));
  if (rule.length == 0) {
    title.append(tailOf(name)).append(" archive");
  } else {
    auto bytes = header.substr(0, kHeaderBytes);
    for (size_t at = rule.first; at < rule.first + rule.length; ++at) {
      char c = at < bytes.size() ? bytes[at] : ' ';
      if (c == '\0') break;
      title.push_back(c);
    }
  }
  return fitTitle(std::move(title));
}

// A later format's title: from its fixed place when the signature is at its own, cut to
// 24 characters; blank otherwise.
std::string fittedModuleTitle(const ModuleExtension& format, std::string_view header) {
  std::string title;
  title.reserve(kTitleLength);
  const bool signed_ = format.signature.empty() ||
                       header.substr(std::min(format.signatureAt, header.size()),
                                     format.signature.size()) == format.signature;
  size_t length = signed_ ? std::min(format.titleLength, kTitleLength) : 0;
  if (length > 0 && format.titleLengthAt > 0) {
    const size_t given = format.titleLengthAt < header.size()
                             ? static_cast<unsigned char>(header[format.titleLengthAt])
                             : 0;
    length = std::min(length, given);
  }
  for (size_t at = format.titleAt; at < format.titleAt + length; ++at) {
    char c = at < header.size() ? header[at] : ' ';
    if (c == '\0') break;
    title.push_back(c);
  }
  return fitTitle(std::move(title));
}

// The eleven older extensions read their first 26 bytes; a later format what its title
// needs. Either is one read.
size_t headerBytesFor(const ModuleExtension* format) {
  return format ? std::max(kHeaderBytes, format->headerBytes()) : kHeaderBytes;
}

// The size and title of an entry that holds its name so far.
void readSizeAndTitle(FolderReader& folder, CatalogueEntry& entry) {
  const std::string_view name = entry.fileName;
  const ModuleExtension* format = moduleTitleFormat(name);
  auto header = folder.readHeader(std::string(name), headerBytesFor(format));
  if (!header) {
    entry.songTitle = std::string(kTitleLength, ' ');
    return;
  }
  entry.sizeKb = sizeKbFromLength(header->length);
  entry.songTitle =
      format ? fittedModuleTitle(*format, header->bytes) : fittedTitleOf(name, header->bytes);
}

// The accepted names in listing order, as many as fit; false when more were left out.
bool listSongNames(const std::string& directory, FileSystem& files,
                   std::vector<CatalogueEntry>& entries) {
  bool complete = true;
  files.visitPlainFiles(directory + "*.*", [&](std::string_view name) {
    if (!isSongFileName(name)) return true;
    if (entries.size() == kMaxCatalogueEntries) {
      complete = false;
      return false;
    }
    entries.push_back(CatalogueEntry{name, {}, 0});
    return true;
  });
  return complete;
}

}  // namespace

std::string titleFromHeader(std::string_view tail, std::string_view header) {
  const TitleRule& rule = ruleFor(tail);
  if (rule.length == 0) return std::string(tail) + " archive";
  std::string padded(header.substr(0, kHeaderBytes));
  padded.resize(kHeaderBytes, ' ');
  return padded.substr(rule.first, rule.length);
}

std::string fitTitle(std::string title) {
  if (auto nul = title.find('\0'); nul != std::string::npos) title.resize(nul);
  if (title.size() < kTitleLength) title.resize(kTitleLength, ' ');
  return title;
}

// Saturated rather than cut to 16 bits: a cut would show a 40 MB file as negative and
// make a 64 MB one size 0, which every action refuses.
int16_t sizeKbFromLength(int64_t length) {
  return static_cast<int16_t>(std::clamp<int64_t>(length / 1024, 0, 32767));
}

bool readCatalogue(Catalogue& catalogue, int16_t total, FileSystem& files,
                   ReadingProgress& progress) {
  // The entries read take the place of the scan's empty ones, in the room they had.
  std::vector<CatalogueEntry>& entries = catalogue.entries;
  entries.clear();
  entries.reserve(static_cast<size_t>(std::max<int16_t>(total, 1)));  // the scan's count
  std::unique_ptr<FolderReader> folder = files.openFolder(catalogue.currentPath);
  const bool complete = listSongNames(catalogue.currentPath, files, entries);
  // Each thread fills its own entries; the progress is told on this one, in order.
  const unsigned threads = folder->readsInParallel() ? headerThreadsFor(entries.size()) : 1;
  runInOrder(
      entries.size(), threads, [&](size_t index) { readSizeAndTitle(*folder, entries[index]); },
      [&](size_t count) { progress.show(static_cast<int16_t>(count), total); },
      folder->directoryDescriptor());
  if (entries.empty()) entries.push_back({"", fitTitle(std::string(kPlaceholderTitle)), 0});
  return complete;
}

KeptPlace loadCatalogue(Catalogue& catalogue, const ShellState& state,
                        const PlayerSettings& settings, FileSystem& files,
                        CommandRunner& commands, Console& console) {
  KeptPlace kept;
  if (!catalogue.needsLoading()) return kept;
  const int16_t total = catalogue.count();
  bool complete = true;
  bool restored = false;
  switch (stateFileChoice(catalogue, state, files)) {
    case StateFileChoice::Restore:
      // Read before the restore removes them with the state file.
      kept = {readPlaceFile(files), readLastSong(files)};
      restored = restoreFromStateFile(catalogue, files, commands, console);
      if (!restored) kept = {};
      break;
    case StateFileChoice::DiscardAndRead:
      discardStateFile(commands);
      break;
    case StateFileChoice::ReadDirectory:
      break;
  }
  if (!restored) {
    MessageAreaProgress progress(console);
    complete = readCatalogue(catalogue, total, files, progress);
  }
  sortCatalogue(catalogue, sortKeyFor(settings));
  clearMessageArea(console);
  if (!complete) console.write(kCatalogueFullMessage);
  return kept;
}

}  // namespace zem
