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
// Subfolders told without a reading, kept before the table starts afresh.
constexpr size_t kMaxToldHosts = 256;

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

// What the alias store keeps for a folder, read before the folder itself: a name read
// that the row holds already is not copied again, the reading views the row's copy.
struct KeptFolder {
  std::string folder;               // its canonical host path; empty without the store
  std::optional<KeptAliases> kept;  // nothing when the store could not be read
  DosEntryHash byHost;              // the row's pairs by host name

  std::optional<std::string_view> copyOf(std::string_view name) const {
    if (!kept) return std::nullopt;
    const DosNamePairs& pairs = kept->entries;
    auto index = byHost.lookup(std::hash<std::string_view>()(name),
                               [&](uint32_t other) { return pairs.hostName(other) == name; });
    if (!index) return std::nullopt;
    return pairs.hostName(*index);
  }
  const char* text() const { return kept ? kept->entries.text().data() : nullptr; }
};

// The store knows a folder by its path with links resolved, whatever path led to it.
KeptFolder keptFolderOf(AliasStore& store, const std::string& directory) {
  KeptFolder known;
  if (!store.usable()) return known;
  known.folder = canonicalHostPath(directory);
  if (known.folder.empty()) return known;
  known.kept = store.read(known.folder);
  if (!known.kept) return known;
  const DosNamePairs& pairs = known.kept->entries;
  known.byHost = DosEntryHash(pairs.size());
  for (uint32_t i = 0; i < pairs.size(); ++i) {
    const std::string_view host = pairs.hostName(i);
    known.byHost.insert(std::hash<std::string_view>()(host), i,
                        [&](uint32_t other) { return pairs.hostName(other) == host; });
  }
  return known;
}

// One entry as readdir gave it: its name in the reading's text, or with kInKept in the
// text of the store's row.
struct RawEntry {
  static constexpr uint32_t kInKept = 0x80000000u;
  uint32_t at;
  uint16_t length;
  DosEntryKind kind;
};

// Every entry but "." and "..", in readdir order, each name followed by a NUL in `text`
// unless `known` holds it already; false (errno set) when it cannot be opened.
bool readEntries(const std::string& directory, std::vector<char>& text,
                 std::vector<RawEntry>& out, const KeptFolder* known = nullptr) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    const auto length = static_cast<uint16_t>(name.size());
    if (auto copy = known ? known->copyOf(name) : std::nullopt) {
      auto at = static_cast<uint32_t>(copy->data() - known->text());
      out.push_back({at | RawEntry::kInKept, length, kindOf(entry->d_type)});
      continue;
    }
    out.push_back({static_cast<uint32_t>(text.size()), length, kindOf(entry->d_type)});
    text.insert(text.end(), name.begin(), name.end());
    text.push_back('\0');
  }
  closedir(dir);
  return true;
}

std::string_view nameOf(const std::vector<char>& text, const char* keptText,
                        const RawEntry& raw) {
  const char* base = raw.at & RawEntry::kInKept ? keptText : text.data();
  return std::string_view(base + (raw.at & ~RawEntry::kInKept), raw.length);
}

// An unchanged directory reads back in the same order, so this needs no sorting.
bool sameReading(const std::vector<char>& text, const std::vector<RawEntry>& raw,
                 const DosFolder& folder) {
  if (raw.size() != folder.readOrder.size()) return false;
  for (size_t i = 0; i < raw.size(); ++i) {
    auto entry = folder.names.at(folder.readOrder[i]);
    if (nameOf(text, nullptr, raw[i]) != entry.hostName || raw[i].kind != entry.kind)
      return false;
  }
  return true;
}

bool pathStat(const std::string& path, struct stat& st) {
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One reading of a directory: its names in readdir order, and views of them sorted by
// host name, in its text or in the text of the store's row. A moved reading keeps its
// text where it was, so the views stay valid.
struct Reading {
  DosSignature signature;  // taken before the entries were read
  std::vector<char> text;
  bool viewsKept = false;  // some views lie in the store's row
  std::vector<std::string_view> hostNames;  // sorted
  std::vector<DosEntryKind> kinds;          // of each sorted name
  std::vector<uint32_t> readOrder;          // readdir position -> sorted position, if asked
};

// Takes the raw entries, so that they are gone before the names are worked out. The
// readdir order is worked out only for a folder named without the store.
Reading sortedReading(const DosSignature& signature, std::vector<char> text,
                      std::vector<RawEntry> raw, bool withReadOrder,
                      const char* keptText = nullptr) {
  Reading reading{signature, std::move(text), false, {}, {}, {}};
  std::vector<uint32_t> order(raw.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto& names = reading.text;
  // The row's pairs lie in its text by host name, so two names found there sort as their
  // places do.
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (raw[a].at & raw[b].at & RawEntry::kInKept) return raw[a].at < raw[b].at;
    return nameOf(names, keptText, raw[a]) < nameOf(names, keptText, raw[b]);
  });
  reading.hostNames.reserve(raw.size());
  reading.kinds.reserve(raw.size());
  if (withReadOrder) reading.readOrder.assign(raw.size(), 0);
  for (uint32_t sorted = 0; sorted < order.size(); ++sorted) {
    reading.viewsKept = reading.viewsKept || (raw[order[sorted]].at & RawEntry::kInKept) != 0;
    reading.hostNames.push_back(nameOf(names, keptText, raw[order[sorted]]));
    reading.kinds.push_back(raw[order[sorted]].kind);
    if (withReadOrder) reading.readOrder[order[sorted]] = sorted;
  }
  return reading;
}

std::optional<Reading> readAgain(const std::string& directory) {
  struct stat st{};
  std::vector<char> text;
  std::vector<RawEntry> raw;
  if (!pathStat(directory, st) || !readEntries(directory, text, raw)) return std::nullopt;
  return sortedReading(signatureOf(st), std::move(text), std::move(raw), false);
}

// What this process named at the directory's last reading.
DosNamePairs lastNames(const DosNameHistory& history) {
  DosNamePairs given;
  if (!history.last) return given;
  for (size_t i = 0; i < history.last->size(); ++i) {
    auto entry = history.last->at(i);
    given.push_back({entry.hostName, entry.dosName});
  }
  return given;
}

// Without the store: the first reading is named from the sorted names alone, later ones
// after the last.
DosNames ownDosNames(const std::vector<std::string_view>& sortedHostNames,
                     DosNameHistory& history) {
  if (!history.last) return assignDosNames(sortedHostNames);
  return assignDosNames(sortedHostNames, lastNames(history), history.gone);
}

// A pair may name a subfolder when its host name is an 8.3 name, whatever it is now, or
// when the reading found a folder, a link or an entry of unknown kind under it. The store
// asks in host-name order, so the sorted reading is walked along with the pairs rather
// than searched for each; a name asked out of that order is searched.
AliasStore::Pick mayBeSubfolderIn(const Reading& reading) {
  return [&reading, from = size_t{0}](const DosNameGiven& given) mutable {
    if (isValidShortName(given.hostName)) return true;
    const auto& hosts = reading.hostNames;
    auto at = hosts.begin() + static_cast<std::ptrdiff_t>(std::min(from, hosts.size()));
    if (at != hosts.begin() && *(at - 1) >= given.hostName) {
      at = std::lower_bound(hosts.begin(), hosts.end(), given.hostName);
    } else {
      while (at != hosts.end() && *at < given.hostName) ++at;
    }
    from = static_cast<size_t>(at - hosts.begin());
    if (at == hosts.end() || *at != given.hostName) return true;
    auto kind = reading.kinds[from];
    return kind == DosEntryKind::Directory || kind == DosEntryKind::Ask;
  };
}

// The kept aliases of a folder unless one of them is another file's own 8.3 name: such a
// record is damaged, and the folder is named as if it kept none.
const DosNamePairs& trustedAliases(const std::vector<std::string_view>& sortedHostNames,
                                   const DosNamePairs& kept) {
  static const DosNamePairs kNone;
  return keptAliasClaimsShortName(sortedHostNames, kept) ? kNone : kept;
}

// Nothing another process could have changed since the reading was named: the store
// keeps the folder's row as it was read, and the folder, old enough for its timestamp to
// tell, still has the timestamp it was read with. Then the names stand as worked out.
bool unchangedSince(const std::string& directory, const Reading& reading,
                    const KeptAliases& now, const KeptAliases& read) {
  struct stat st{};
  return now.entries.text() == read.entries.text() && !isRacy(reading.signature) &&
         pathStat(directory, st) && signatureOf(st) == reading.signature;
}

// With the store: the reading is named around the aliases kept for the folder. When that
// would change what is kept (new aliases, files gone), or the store lacks the folder's
// list of subfolder aliases, the outcome is kept under the store's write lock, the folder
// read and named again first when the store or the folder changed since, so that no other
// process can give the same alias meanwhile.
// A change that cannot be made leaves the names worked out around what was read: the
// kept aliases stay with their files and new files get none of them. False when the
// store could not be read.
bool keptDosNames(AliasStore& store, const KeptFolder& known, const std::string& directory,
                  Reading& reading, const DosNameHistory& history, DosNames& names) {
  if (!known.kept) return false;
  const std::string& folder = known.folder;
  const auto& kept = known.kept;
  auto shown = lastNames(history);
  const auto& trusted = trustedAliases(reading.hostNames, kept->entries);
  names = assignKeptDosNames(reading.hostNames, trusted, shown);
  if (!store.writable() || (sameAliasesAmong(reading.hostNames, names, trusted) &&
                            !store.lacksSubfolders(folder))) {
    return true;
  }
  store.change(
      folder,
      [&](const KeptAliases& now) -> std::optional<DosNamePairs> {
        if (unchangedSince(directory, reading, now, *kept))
          return aliasesAmong(reading.hostNames, names);
        auto fresh = readAgain(directory);
        if (!fresh) return std::nullopt;  // gone meanwhile: nothing worth keeping
        reading = std::move(*fresh);
        names = assignKeptDosNames(reading.hostNames,
                                   trustedAliases(reading.hostNames, now.entries), shown);
        return aliasesAmong(reading.hostNames, names);
      },
      mayBeSubfolderIn(reading));
  return true;
}

// Names the sorted entries and notes where each one was read. The table keeps the text
// of the store's row where the reading's names lie in it.
void nameEntries(const std::string& directory, Reading reading, AliasStore& store,
                 KeptFolder known, DosFolder& folder, DosNameHistory& history) {
  DosNames dosNames;
  if (!store.usable() || !keptDosNames(store, known, directory, reading, history, dosNames)) {
    dosNames = ownDosNames(reading.hostNames, history);
  }
  // Only a folder named without the store is checked against its last reading.
  if (!store.usable()) folder.readOrder = std::move(reading.readOrder);
  std::vector<char> keptText;
  if (reading.viewsKept && known.kept) keptText = std::move(known.kept->entries).takeText();
  auto table = std::make_shared<const DosNameTable>(std::move(reading.text), std::move(keptText),
                                                    reading.hostNames, dosNames, reading.kinds);
  folder.names = DosDirectoryNames(table);
  folder.signature = reading.signature;
  folder.racy = isRacy(reading.signature);
  history.last = std::move(table);
}

std::string lowerAscii(std::string text) {
  for (auto& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An unreadable but searchable folder: the name is tried on the host as written, in lower
// and in upper case.
std::optional<DosNamedEntry> probeOpaque(DosFolder& folder, const std::string& name,
                                         bool exactHost) {
  std::vector<std::string> candidates{name};
  if (!exactHost) candidates.insert(candidates.end(), {lowerAscii(name), dosUpper(name)});
  for (const auto& candidate : candidates) {
    struct stat st{};
    if (candidate.empty() || fstatat(folder.descriptor, candidate.c_str(), &st,
                                     AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    const auto& host = folder.probed.emplace_back(candidate);
    const auto& dos = folder.probed.emplace_back(assignDosNames(std::vector<std::string_view>{candidate}).front());
    return DosNamedEntry{host, dos, DosEntryKind::Ask};
  }
  return std::nullopt;
}

// The position of a host name among the sorted entries.
std::optional<size_t> sortedIndexOf(const DosDirectoryNames& names, std::string_view hostName) {
  size_t low = 0;
  size_t high = names.size();
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (names.at(middle).hostName < hostName) low = middle + 1;
    else high = middle;
  }
  if (low < names.size() && names.at(low).hostName == hostName) return low;
  return std::nullopt;
}

}  // namespace

bool DosFolder::isRemoved(const DosNamedEntry& entry) const {
  if (removed.empty()) return false;
  auto index = sortedIndexOf(names, entry.hostName);
  return index && removed[*index];
}

DosDirectoryCache::DosDirectoryCache(std::optional<std::filesystem::path> aliasStore)
    : aliases_(std::move(aliasStore)) {}

DosFolder::~DosFolder() {
  if (descriptor >= 0) close(descriptor);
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
                                   Use use, bool exactHost, bool readAgainWhenRacy) {
  auto before = folders_.find(hostDirectory);
  DosFolderPtr known = before == folders_.end() ? nullptr : before->second;
  auto current = folder(hostDirectory, use);
  if (!current) return {};
  auto found = find(current, name, exactHost);
  if (!found && readAgainWhenRacy && current->racy && current == known) {
    struct stat st{};
    if (!pathStat(hostDirectory, st)) return {};
    found = find(reread(hostDirectory, current, st), name, exactHost);
  }
  return found;
}

DosFound DosDirectoryCache::lookupIn(const DosFolderPtr& held, const std::string& name) {
  struct stat st{};
  if (held->superseded || fstat(held->descriptor, &st) != 0 || st.st_nlink == 0 ||
      signatureOf(st) != held->signature) {
    return {};
  }
  return find(held, name, false);
}

// A walk passes the same folders again and again: what was told is kept while the folder
// is unchanged and past its racy moments (a clash or an alias comes only with a change).
std::optional<std::string> DosDirectoryCache::toldOnce(
    std::unordered_map<std::string, Told>& told, const std::string& hostDirectory,
    const std::string& asked,
    std::optional<std::string> (*tell)(const std::string&, const std::string&, AliasStore&)) {
  struct stat st{};
  if (folders_.count(hostDirectory) || !pathStat(hostDirectory, st)) return std::nullopt;
  if (histories_.count({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)})) {
    return std::nullopt;
  }
  auto signature = signatureOf(st);
  auto key = hostDirectory + '\x1f' + asked;
  if (auto it = told.find(key); it != told.end() && it->second.folder == signature) {
    return it->second.name;
  }
  auto name = tell(hostDirectory, asked, aliases_);
  if (name && !isRacy(signature)) {
    if (told.size() >= kMaxToldHosts) told.clear();
    told[key] = {signature, *name};
  }
  return name;
}

// A path just named is often walked back at once. Where the host name is the DOS name,
// its lower case, or a kept alias's, the other way round tells the same name from the same
// folder, so it is kept for that way too.
std::optional<std::string> DosDirectoryCache::subfolderName(const std::string& hostDirectory,
                                                            const std::string& hostName) {
  auto name = toldOnce(toldNames_, hostDirectory, hostName, unreadSubfolderName);
  auto told = toldNames_.find(hostDirectory + '\x1f' + hostName);
  if (name && told != toldNames_.end() && told->second.name == *name &&
      (hostName == *name || hostName == lowerAscii(*name) ||
       name->find('~') != std::string::npos)) {
    if (toldHosts_.size() >= kMaxToldHosts) toldHosts_.clear();
    toldHosts_[hostDirectory + '\x1f' + *name] = {told->second.folder, hostName};
  }
  return name;
}

std::optional<std::string> DosDirectoryCache::subfolderHost(const std::string& hostDirectory,
                                                            const std::string& dosName) {
  return toldOnce(toldHosts_, hostDirectory, dosName, unreadSubfolderHost);
}

void DosDirectoryCache::forget(const std::string& hostDirectory) { drop(hostDirectory); }

DosFound DosDirectoryCache::find(const DosFolderPtr& folder, const std::string& name,
                                 bool exactHost) {
  if (!folder) return {};
  auto entry = folder->opaque ? probeOpaque(*folder, name, exactHost)
               : exactHost    ? folder->names.findHost(name)
                              : folder->names.find(name);
  if (!entry || folder->isRemoved(*entry)) return {};
  return {folder, *entry};
}

// The folder's signature before and after the unlink tells that the reading still holds
// every other entry; a change by another process in between would be hidden in the new
// one, so the folder counts as racy and the next listing reads it again. Its history
// keeps the removed names until that reading, which names the folder as one reading
// after the removals would have (with the store: keeps the change once, not per file).
bool DosDirectoryCache::unlinkIn(const DosFolderPtr& folder, const DosNamedEntry& entry) {
  struct stat st{};
  bool current = !folder->superseded && !folder->opaque &&
                 fstat(folder->descriptor, &st) == 0 && st.st_nlink > 0 &&
                 signatureOf(st) == folder->signature;
  if (unlinkat(folder->descriptor, entry.hostName.data(), 0) != 0) {
    int error = errno;
    if (error == ENOENT) drop(folder->hostPath);  // gone meanwhile: the reading is stale
    errno = error;
    return false;
  }
  auto index = current ? sortedIndexOf(folder->names, entry.hostName) : std::nullopt;
  if (!index || fstat(folder->descriptor, &st) != 0) {
    drop(folder->hostPath);
    return true;
  }
  if (folder->removed.empty()) folder->removed.assign(folder->names.size(), false);
  folder->removed[*index] = true;
  folder->signature = signatureOf(st);
  folder->racy = true;
  return true;
}

// The signature is the one taken before reading: a change during the reading makes the
// next validation read again. Unchanged entries keep the folder as it was.
DosFolderPtr DosDirectoryCache::reread(const std::string& hostDirectory,
                                       const DosFolderPtr& previous, const struct stat& st) {
  auto signature = signatureOf(st);
  bool racy = isRacy(signature);
  // The store first, so that the names it keeps are read into no second copy.
  KeptFolder known = keptFolderOf(aliases_, hostDirectory);
  std::vector<char> text;
  std::vector<RawEntry> raw;
  bool readable = readEntries(hostDirectory, text, raw, &known);
  if (!readable && errno != EACCES) {
    drop(hostDirectory);
    return nullptr;
  }
  // With the store, another process may have named a file that left and came back.
  if (previous && readable && !aliases_.usable() && !previous->opaque &&
      previous->signature.inode == signature.inode &&
      previous->signature.device == signature.device && sameReading(text, raw, *previous)) {
    previous->signature = signature;
    previous->racy = racy;
    previous->removed.clear();  // every name read is there again, also one this process removed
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
    // Made apart, so that the raw entries are gone before the names are worked out.
    Reading reading = sortedReading(signature, std::move(text), std::move(raw),
                                    !aliases_.usable(), known.text());
    nameEntries(hostDirectory, std::move(reading), aliases_, std::move(known), *folder,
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
