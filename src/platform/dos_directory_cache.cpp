// Reading host directories into DOS names and keeping them while they are unchanged.
#include "platform/dos_directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/dos_names.h"
#include "platform/dos_unread_names.h"
#include "platform/host_file_io.h"

namespace zem {
namespace {

// A directory whose modification time lies this close to the moment it was read may
// still change within the same timestamp (coarse clocks, two-second FAT times).
constexpr int64_t kRacyWindowNs = 2'000'000'000;
// Enough for every folder a session walks through; beyond it the cache starts afresh,
// which also bounds the descriptors held.
constexpr size_t kMaxCachedFolders = 64;

int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

DosSignature signatureOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
          nanoseconds(st.st_mtim)};
}

bool isRacy(const DosSignature& signature) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return signature.modifiedNs + kRacyWindowNs > nanoseconds(now);
}

DosEntryKind kindOf(unsigned char type) {
  switch (type) {
    case DT_REG: return DosEntryKind::File;
    case DT_DIR: return DosEntryKind::Directory;
    case DT_LNK:
    case DT_UNKNOWN: return DosEntryKind::Ask;
    default: return DosEntryKind::Other;
  }
}

struct RawEntry {
  std::string name;
  DosEntryKind kind;
  uint32_t position;  // in readdir order
};

// Every entry but "." and "..", in readdir order; false (errno set) when it cannot be
// opened.
bool readEntries(const std::string& directory, std::vector<RawEntry>& out) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    out.push_back({std::move(name), kindOf(entry->d_type), static_cast<uint32_t>(out.size())});
  }
  closedir(dir);
  return true;
}

// An unchanged directory reads back in the same order, so this needs no sorting.
bool sameReading(const std::vector<RawEntry>& raw, const DosFolder& folder) {
  const auto& known = folder.names.entries();
  if (raw.size() != folder.readOrder.size()) return false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const auto& entry = known[folder.readOrder[i]];
    if (raw[i].name != entry.hostName || raw[i].kind != entry.kind) return false;
  }
  return true;
}

bool pathStat(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One reading of a directory with its entries sorted by host name.
struct Reading {
  DosSignature signature;  // taken before the entries were read
  std::vector<RawEntry> entries;
  std::vector<std::string> hostNames;
};

Reading sortedReading(const DosSignature& signature, std::vector<RawEntry> raw) {
  std::sort(raw.begin(), raw.end(),
            [](const RawEntry& a, const RawEntry& b) { return a.name < b.name; });
  Reading reading{signature, std::move(raw), {}};
  reading.hostNames.reserve(reading.entries.size());
  for (const auto& entry : reading.entries) reading.hostNames.push_back(entry.name);
  return reading;
}

std::optional<Reading> readAgain(const std::string& directory) {
  struct stat st{};
  std::vector<RawEntry> raw;
  if (!pathStat(directory, st) || !readEntries(directory, raw)) return std::nullopt;
  return sortedReading(signatureOf(st), std::move(raw));
}

// What this process named at the directory's last reading.
std::vector<DosNameGiven> lastNames(const DosNameHistory& history) {
  std::vector<DosNameGiven> given;
  if (!history.last) return given;
  given.reserve(history.last->size());
  for (const auto& entry : *history.last) given.push_back({entry.hostName, entry.dosName});
  return given;
}

// Without the store: the first reading is named from the sorted names alone, later ones
// after the last.
std::vector<std::string> ownDosNames(const std::vector<std::string>& sortedHostNames,
                                     DosNameHistory& history) {
  if (!history.last) return assignDosNames(sortedHostNames);
  return assignDosNames(sortedHostNames, lastNames(history), history.gone);
}

bool sameAliases(const std::vector<DosNameGiven>& a, const std::vector<DosNameGiven>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DosNameGiven& x, const DosNameGiven& y) {
                      return x.hostName == y.hostName && x.dosName == y.dosName;
                    });
}

// With the store: the reading is named around the aliases kept for the folder. When that
// would change what is kept (new aliases, files gone), the folder is read and named again
// under the store's write lock and the outcome kept, so that no other process can give
// the same alias meanwhile. False when the store failed.
bool keptDosNames(AliasStore& store, const std::string& directory, Reading& reading,
                  const DosNameHistory& history, std::vector<std::string>& names) {
  // The store knows a folder by its path with links resolved, whatever path led to it.
  auto folder = canonicalHostPath(directory);
  if (folder.empty()) return false;
  auto kept = store.read(folder);
  if (!kept) return false;
  auto shown = lastNames(history);
  names = assignKeptDosNames(reading.hostNames, kept->entries, shown);
  if (sameAliases(aliasesAmong(reading.hostNames, names), kept->entries)) return true;
  return store.change(folder, [&](const KeptAliases& now)
                                  -> std::optional<std::vector<DosNameGiven>> {
    auto fresh = readAgain(directory);
    if (!fresh) return std::nullopt;  // gone meanwhile: nothing worth keeping
    reading = std::move(*fresh);
    names = assignKeptDosNames(reading.hostNames, now.entries, shown);
    auto keep = aliasesAmong(reading.hostNames, names);
    if (sameAliases(keep, now.entries)) return std::nullopt;
    return keep;
  });
}

// Names the sorted entries and notes where each one was read.
void nameEntries(const std::string& directory, Reading reading, AliasStore& store,
                 DosFolder& folder, DosNameHistory& history) {
  std::vector<std::string> dosNames;
  if (!store.usable() || !keptDosNames(store, directory, reading, history, dosNames)) {
    dosNames = ownDosNames(reading.hostNames, history);
  }
  const auto& raw = reading.entries;
  std::vector<DosNamedEntry> entries;
  entries.reserve(raw.size());
  folder.readOrder.assign(raw.size(), 0);
  for (uint32_t sorted = 0; sorted < raw.size(); ++sorted) {
    folder.readOrder[raw[sorted].position] = sorted;
    entries.push_back(
        {std::move(reading.hostNames[sorted]), std::move(dosNames[sorted]), raw[sorted].kind});
  }
  folder.names = DosDirectoryNames(std::move(entries));
  folder.signature = reading.signature;
  folder.racy = isRacy(reading.signature);
  history.last = folder.names.shared();
}

std::string lowerAscii(std::string text) {
  for (auto& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An unreadable but searchable folder: the name is tried on the host as written, in lower
// and in upper case.
const DosNamedEntry* probeOpaque(DosFolder& folder, const std::string& name, bool exactHost) {
  std::vector<std::string> candidates{name};
  if (!exactHost) candidates.insert(candidates.end(), {lowerAscii(name), dosUpper(name)});
  for (const auto& candidate : candidates) {
    struct stat st{};
    if (candidate.empty() || fstatat(folder.descriptor, candidate.c_str(), &st,
                                     AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    folder.probed.push_back({candidate, assignDosNames({candidate}).front(), DosEntryKind::Ask});
    return &folder.probed.back();
  }
  return nullptr;
}

}  // namespace

DosDirectoryCache::DosDirectoryCache(std::optional<std::filesystem::path> aliasStore)
    : aliases_(std::move(aliasStore)) {}

DosFolder::~DosFolder() {
  if (descriptor >= 0) close(descriptor);
}

DosDirectoryNames::DosDirectoryNames(std::vector<DosNamedEntry> sortedEntries)
    : entries_(std::make_shared<const std::vector<DosNamedEntry>>(std::move(sortedEntries))) {
  const auto& entries = *entries_;
  byDosName_.reserve(entries.size());
  for (uint32_t i = 0; i < entries.size(); ++i) byDosName_.emplace(entries[i].dosName, i);
}

const std::vector<DosNamedEntry>& DosDirectoryNames::entries() const {
  static const std::vector<DosNamedEntry> kNone;
  return entries_ ? *entries_ : kNone;
}

void DosDirectoryNames::indexHostNames() const {
  if (hostIndexed_) return;
  hostIndexed_ = true;
  const auto& all = entries();
  byHostName_.reserve(all.size());
  byFoldedHostName_.reserve(all.size());
  for (uint32_t i = 0; i < all.size(); ++i) {
    byHostName_.emplace(all[i].hostName, i);
    byFoldedHostName_.emplace(dosUpper(all[i].hostName), i);  // the first one wins
  }
}

const DosNamedEntry* DosDirectoryNames::find(const std::string& name) const {
  auto folded = dosUpper(name);
  if (auto it = byDosName_.find(folded); it != byDosName_.end()) return &entries()[it->second];
  if (auto* exact = findHost(name)) return exact;
  auto it = byFoldedHostName_.find(folded);
  return it == byFoldedHostName_.end() ? nullptr : &entries()[it->second];
}

const DosNamedEntry* DosDirectoryNames::findHost(const std::string& hostName) const {
  indexHostNames();
  auto it = byHostName_.find(hostName);
  return it == byHostName_.end() ? nullptr : &entries()[it->second];
}

DosFolderPtr DosDirectoryCache::folder(const std::string& hostDirectory, Use use) {
  auto it = folders_.find(hostDirectory);
  DosFolderPtr known = it == folders_.end() ? nullptr : it->second;
  struct stat st{};
  if (known && use == Use::Read) {
    if (fstat(known->descriptor, &st) == 0 && st.st_nlink > 0 &&
        signatureOf(st) == known->signature) {
      return known;
    }
  }
  if (!pathStat(hostDirectory, st)) {
    drop(hostDirectory);
    return nullptr;
  }
  if (known && signatureOf(st) == known->signature && !(use == Use::Listing && known->racy)) {
    return known;
  }
  return reread(hostDirectory, known, st);
}

DosFound DosDirectoryCache::lookup(const std::string& hostDirectory, const std::string& name,
                                   Use use, bool exactHost) {
  auto before = folders_.find(hostDirectory);
  DosFolderPtr known = before == folders_.end() ? nullptr : before->second;
  auto current = folder(hostDirectory, use);
  if (!current) return {};
  auto found = find(current, name, exactHost);
  if (found.entry == nullptr && current->racy && current == known) {
    struct stat st{};
    if (!pathStat(hostDirectory, st)) return {};
    found = find(reread(hostDirectory, current, st), name, exactHost);
  }
  return found.entry ? found : DosFound{};
}

DosFound DosDirectoryCache::lookupIn(const DosFolderPtr& held, const std::string& name) {
  struct stat st{};
  if (held->superseded || fstat(held->descriptor, &st) != 0 || st.st_nlink == 0 ||
      signatureOf(st) != held->signature) {
    return {};
  }
  auto found = find(held, name, false);
  return found.entry ? found : DosFound{};
}

bool DosDirectoryCache::hasRead(const std::string& hostDirectory) const {
  if (folders_.count(hostDirectory)) return true;
  struct stat st{};
  if (!pathStat(hostDirectory, st)) return true;  // nothing to tell without it
  return histories_.count({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}) > 0;
}

std::optional<std::string> DosDirectoryCache::subfolderName(const std::string& hostDirectory,
                                                            const std::string& hostName) {
  if (hasRead(hostDirectory)) return std::nullopt;
  return unreadSubfolderName(hostDirectory, hostName, aliases_);
}

std::optional<std::string> DosDirectoryCache::subfolderHost(const std::string& hostDirectory,
                                                            const std::string& dosName) {
  if (hasRead(hostDirectory)) return std::nullopt;
  return unreadSubfolderHost(hostDirectory, dosName, aliases_);
}

void DosDirectoryCache::forget(const std::string& hostDirectory) { drop(hostDirectory); }

DosFound DosDirectoryCache::find(const DosFolderPtr& folder, const std::string& name,
                                 bool exactHost) {
  if (!folder) return {};
  if (folder->opaque) return {folder, probeOpaque(*folder, name, exactHost)};
  return {folder, exactHost ? folder->names.findHost(name) : folder->names.find(name)};
}

// The signature is the one taken before reading: a change during the reading makes the
// next validation read again. Unchanged entries keep the folder as it was.
DosFolderPtr DosDirectoryCache::reread(const std::string& hostDirectory,
                                       const DosFolderPtr& previous, const struct stat& st) {
  auto signature = signatureOf(st);
  bool racy = isRacy(signature);
  std::vector<RawEntry> raw;
  bool readable = readEntries(hostDirectory, raw);
  if (!readable && errno != EACCES) {
    drop(hostDirectory);
    return nullptr;
  }
  // With the store, another process may have named a file that left and came back.
  if (previous && readable && !aliases_.usable() && !previous->opaque &&
      previous->signature.inode == signature.inode &&
      previous->signature.device == signature.device && sameReading(raw, *previous)) {
    previous->signature = signature;
    previous->racy = racy;
    return previous;
  }
  auto folder = std::make_shared<DosFolder>();
  folder->hostPath = hostDirectory;
  folder->descriptor = open(hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder->descriptor < 0) {
    drop(hostDirectory);
    return nullptr;
  }
  folder->signature = signature;
  folder->racy = racy;
  folder->opaque = !readable;
  if (readable) {
    nameEntries(hostDirectory, sortedReading(signature, std::move(raw)), aliases_, *folder,
                histories_[{signature.device, signature.inode}]);
  }
  keep(hostDirectory, folder);
  return folder;
}

void DosDirectoryCache::keep(const std::string& hostDirectory, DosFolderPtr folder) {
  if (folders_.size() >= kMaxCachedFolders && !folders_.count(hostDirectory)) {
    for (auto& [path, old] : folders_) old->superseded = true;
    folders_.clear();
  }
  auto& slot = folders_[hostDirectory];
  if (slot) slot->superseded = true;
  slot = std::move(folder);
}

void DosDirectoryCache::drop(const std::string& hostDirectory) {
  auto it = folders_.find(hostDirectory);
  if (it == folders_.end()) return;
  it->second->superseded = true;
  folders_.erase(it);
}

std::string joinHostPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace zem
