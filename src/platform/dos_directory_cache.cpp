// Reading host directories into DOS names and keeping them while they are unchanged.
#include "platform/dos_directory_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_names.h"

namespace zem {
namespace {

// A directory whose modification time lies this close to the moment it was read may
// still change within the same timestamp (coarse clocks, two-second FAT times).
constexpr int64_t kRacyWindowNs = 2'000'000'000;
// Enough for every folder a session walks through; beyond it the cache starts afresh.
constexpr size_t kMaxCachedDirectories = 512;

struct Signature {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t modifiedNs = 0;
  bool operator==(const Signature&) const = default;
};

int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

Signature signatureOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, nanoseconds(st.st_mtim)};
}

int64_t nowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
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
  bool operator<(const RawEntry& other) const { return name < other.name; }
};

// Every entry but "." and "..", sorted; false when the directory cannot be opened.
bool readEntries(const std::string& directory, std::vector<RawEntry>& out) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    out.push_back({std::move(name), kindOf(entry->d_type)});
  }
  closedir(dir);
  std::sort(out.begin(), out.end());
  return true;
}

bool sameHostNames(const std::vector<RawEntry>& raw, const DosDirectoryNames& names) {
  const auto& known = names.entries();
  if (raw.size() != known.size()) return false;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].name != known[i].hostName) return false;
  }
  return true;
}

std::vector<DosNamedEntry> nameEntries(std::vector<RawEntry> raw,
                                       const DosDirectoryNames* previous) {
  std::vector<std::string> dosNames;
  if (previous != nullptr && sameHostNames(raw, *previous)) {
    for (const auto& entry : previous->entries()) dosNames.push_back(entry.dosName);
  } else {
    std::vector<std::string> hostNames;
    hostNames.reserve(raw.size());
    for (const auto& entry : raw) hostNames.push_back(entry.name);
    dosNames = assignDosNames(hostNames);
  }
  std::vector<DosNamedEntry> entries;
  entries.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    entries.push_back({std::move(raw[i].name), std::move(dosNames[i]), raw[i].kind});
  }
  return entries;
}

bool hostEntryExists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

struct DosDirectoryCache::Cached {
  Signature signature;
  bool racy = false;
  DosDirectoryNames names;
};

DosDirectoryNames::DosDirectoryNames(std::vector<DosNamedEntry> sortedEntries)
    : entries_(std::move(sortedEntries)) {
  byDosName_.reserve(entries_.size());
  byHostName_.reserve(entries_.size());
  byFoldedHostName_.reserve(entries_.size());
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    byDosName_.emplace(entries_[i].dosName, i);
    byHostName_.emplace(entries_[i].hostName, i);
    byFoldedHostName_.emplace(dosUpper(entries_[i].hostName), i);
  }
}

const DosNamedEntry* DosDirectoryNames::find(const std::string& name) const {
  auto folded = dosUpper(name);
  if (auto it = byDosName_.find(folded); it != byDosName_.end()) return &entries_[it->second];
  if (auto* exact = findHost(name)) return exact;
  auto it = byFoldedHostName_.find(folded);
  return it == byFoldedHostName_.end() ? nullptr : &entries_[it->second];
}

const DosNamedEntry* DosDirectoryNames::findHost(const std::string& hostName) const {
  auto it = byHostName_.find(hostName);
  return it == byHostName_.end() ? nullptr : &entries_[it->second];
}

DosDirectoryCache::DosDirectoryCache() = default;
DosDirectoryCache::~DosDirectoryCache() = default;

const DosDirectoryNames* DosDirectoryCache::listing(const std::string& hostDirectory) {
  auto* cached = validated(hostDirectory, true);
  return cached ? &cached->names : nullptr;
}

const DosDirectoryNames* DosDirectoryCache::forLookup(const std::string& hostDirectory) {
  auto* cached = validated(hostDirectory, false);
  return cached ? &cached->names : nullptr;
}

const DosNamedEntry* DosDirectoryCache::lookup(const std::string& hostDirectory,
                                               const std::string& name, bool exactHost) {
  auto before = cached_.find(hostDirectory);
  const Cached* known = before == cached_.end() ? nullptr : before->second.get();
  const Cached* cached = validated(hostDirectory, false);
  if (cached == nullptr) return nullptr;
  if (cached->names.opaque) return probeOpaque(hostDirectory, name, exactHost);
  auto findIn = [&](const Cached* in) {
    return exactHost ? in->names.findHost(name) : in->names.find(name);
  };
  const auto* entry = findIn(cached);
  if (entry == nullptr && cached->racy && cached == known) {
    cached = reread(hostDirectory, cached);
    entry = cached ? findIn(cached) : nullptr;
  }
  return entry;
}

void DosDirectoryCache::forget(const std::string& hostDirectory) {
  cached_.erase(hostDirectory);
}

const DosDirectoryCache::Cached* DosDirectoryCache::validated(const std::string& hostDirectory,
                                                              bool rereadRacy) {
  struct stat st{};
  if (stat(hostDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    cached_.erase(hostDirectory);
    return nullptr;
  }
  auto it = cached_.find(hostDirectory);
  const Cached* known = it == cached_.end() ? nullptr : it->second.get();
  if (known && known->signature == signatureOf(st) && !(rereadRacy && known->racy)) {
    return known;
  }
  return build(hostDirectory, st, known);
}

const DosDirectoryCache::Cached* DosDirectoryCache::reread(const std::string& hostDirectory,
                                                           const Cached* previous) {
  struct stat st{};
  if (stat(hostDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    cached_.erase(hostDirectory);
    return nullptr;
  }
  return build(hostDirectory, st, previous);
}

// The signature is the one taken before reading: a change during the reading makes the
// next validation read again.
const DosDirectoryCache::Cached* DosDirectoryCache::build(const std::string& hostDirectory,
                                                          const struct stat& st,
                                                          const Cached* previous) {
  auto cached = std::make_unique<Cached>();
  cached->signature = signatureOf(st);
  int64_t readAt = nowNs();
  cached->racy = cached->signature.modifiedNs + kRacyWindowNs > readAt;
  std::vector<RawEntry> raw;
  if (readEntries(hostDirectory, raw)) {
    cached->names = DosDirectoryNames(nameEntries(std::move(raw), previous ? &previous->names : nullptr));
  } else if (errno == EACCES) {
    cached->names.opaque = true;
  } else {
    cached_.erase(hostDirectory);
    return nullptr;
  }
  if (cached_.size() >= kMaxCachedDirectories && !cached_.count(hostDirectory)) cached_.clear();
  auto& slot = cached_[hostDirectory];
  slot = std::move(cached);
  return slot.get();
}

// An unreadable but searchable folder: the name is tried on the host as written, in lower
// and in upper case.
const DosNamedEntry* DosDirectoryCache::probeOpaque(const std::string& hostDirectory,
                                                    const std::string& name, bool exactHost) {
  std::string lower = name;
  for (auto& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::vector<std::string> candidates{name};
  if (!exactHost) candidates.insert(candidates.end(), {lower, dosUpper(name)});
  for (const auto& candidate : candidates) {
    if (candidate.empty() || !hostEntryExists(joinHostPath(hostDirectory, candidate))) continue;
    probe_ = {candidate, assignDosNames({candidate}).front(), DosEntryKind::Ask};
    return &probe_;
  }
  return nullptr;
}

std::string joinHostPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace zem
