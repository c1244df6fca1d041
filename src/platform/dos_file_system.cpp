// DosFileSystem: DOS paths walked component by component through the drive map and the
// cached DOS names of each host directory, down to host files.
//
// Two ways to walk: a full walk validates every directory on the way (listings, changes,
// hostPath); reads trust the directories an earlier walk resolved and validate only the
// last one, with one fstat of the descriptor the cache holds for it, and open the file
// relative to that descriptor. A failed trusting read walks again in full.
#include "platform/dos_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/alias_store.h"
#include "platform/archivers.h"
#include "platform/dos_directory_cache.h"
#include "platform/dos_drives.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/host_arguments.h"
#include "platform/host_file_io.h"
#include "platform/wildcard.h"

namespace zem {
namespace {

// Resolved directories kept before the table starts afresh.
constexpr size_t kMaxResolvedDirectories = 4096;

bool statIs(const std::string& path, mode_t type) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

bool isDotComponent(const std::string& component) {
  return component == "." || component == "..";
}

// A name a new entry may be given as written: no wildcards, no control characters, and
// no device name (a file NUL could never be reached as NUL again).
bool isAcceptableNewName(const std::string& name) {
  if (name.empty() || isDotComponent(name) || hasDosWildcard(name)) return false;
  if (isDosDeviceName(name)) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// An open regular file and its length; invalid for anything else.
struct OpenFile {
  HostDescriptor fd;
  int64_t length = 0;
};

}  // namespace

struct DosFileSystem::Impl {
  using Use = DosDirectoryCache::Use;
  // Trust::Known reuses directories resolved by earlier walks.
  enum class Trust { Walk, Known };
  // An existing entry: its host path, and its folder and name unless the path named a
  // directory without a last name (C:\, .., the working directory).
  struct Located {
    std::string host;
    DosFolderPtr folder;
    DosNamedEntry entry;
  };
  // The folder of the last file read by a full DOS path, for the next file beside it.
  struct LastFolder {
    std::string dosDirectory;
    DosFolderPtr folder;
  };

  DosDrives drives;
  DosDirectoryCache cache;
  std::unordered_map<std::string, std::string> resolved;  // start + DOS components -> host
  LastFolder lastRead;

  Impl(const std::map<char, std::filesystem::path>& map,
       std::optional<std::filesystem::path> aliasStore)
      : drives(map), cache(std::move(aliasStore)) {}

  // The host folder a DOS path starts from: its drive's root, or the working directory
  // when the path is relative on the working drive.
  std::optional<DosLocation> startOf(const DosPath& path) {
    bool needWorking = !path.drive || !path.rooted;
    DosLocation here = needWorking ? drives.working() : DosLocation{};
    char letter = path.drive.value_or(here.drive);
    auto root = drives.root(letter);
    if (!root) return std::nullopt;
    DosLocation start{letter, *root, {}};
    if (!path.rooted && needWorking && letter == here.drive) start.below = here.below;
    return start;
  }

  static std::string hostOf(const DosLocation& location) {
    auto path = location.root;
    for (const auto& part : location.below) path = joinHostPath(path, part);
    return path;
  }

  static std::string resolvedKey(const std::string& start,
                                 const std::vector<std::string>& components, size_t count) {
    auto key = start + '\x1f';
    for (size_t i = 0; i < count; ++i) key += dosUpper(components[i]) + '\\';
    return key;
  }

  void remember(const std::string& key, const std::string& host) {
    if (resolved.size() >= kMaxResolvedDirectories) resolved.clear();
    resolved[key] = host;
  }

  // A path a walk no longer finds must not be reached later through an earlier walk.
  void forgetResolved(const std::string& start, const std::vector<std::string>& components,
                      size_t count) {
    if (!resolved.empty()) resolved.erase(resolvedKey(start, components, count));
  }

  // The host name of a subfolder on the way: told without reading a folder not yet read
  // where its names allow, else looked up in the folder's names.
  std::optional<std::string> subfolderHost(const std::string& directory,
                                           const std::string& component) {
    if (auto host = cache.subfolderHost(directory, component)) return host;
    auto found = cache.lookup(directory, component, Use::Walk);
    if (!found) return std::nullopt;
    return std::string(found.entry.hostName);
  }

  // Walks the first `count` components from `start`, validating every folder.
  std::optional<std::string> walk(DosLocation start, const std::vector<std::string>& components,
                                  size_t count) {
    auto startHost = hostOf(start);
    for (size_t i = 0; i < count; ++i) {
      const auto& component = components[i];
      if (component == ".") continue;
      if (component == "..") {
        if (!start.below.empty()) start.below.pop_back();
        continue;
      }
      auto host = subfolderHost(hostOf(start), component);
      if (!host) {
        forgetResolved(startHost, components, i + 1);
        return std::nullopt;
      }
      start.below.push_back(*host);
      remember(resolvedKey(startHost, components, i + 1), hostOf(start));
    }
    return hostOf(start);
  }

  std::optional<std::string> directoryOf(const DosLocation& start,
                                         const std::vector<std::string>& components,
                                         size_t count, Trust trust) {
    if (trust == Trust::Known && count > 0) {
      auto it = resolved.find(resolvedKey(hostOf(start), components, count));
      if (it != resolved.end()) return it->second;
    }
    return walk(start, components, count);
  }

  // A name missing where the known way led is looked for again along a fresh walk, for a
  // folder renamed meanwhile; where the walk leads to the same folder, the lookup just made
  // there stands, as it read a racy folder again already.
  std::optional<Located> resolve(const std::string& text, Trust trust,
                                 const std::optional<std::string>& askedIn = std::nullopt) {
    auto path = parseDosPath(text);
    auto start = startOf(path);
    if (!start) return std::nullopt;
    const auto& parts = path.components;
    if (parts.empty() || isDotComponent(parts.back())) {
      auto host = walk(*start, parts, parts.size());
      if (!host || !statIs(*host, S_IFDIR)) return std::nullopt;
      return Located{*host, nullptr, {}};
    }
    auto directory = directoryOf(*start, parts, parts.size() - 1, trust);
    if (directory && !cache.holds(*directory)) {
      if (auto subfolder = cache.subfolderHost(*directory, parts.back())) {
        return Located{joinHostPath(*directory, *subfolder), nullptr, {}};
      }
    }
    auto use = trust == Trust::Known ? Use::Read : Use::Walk;
    auto found = directory ? cache.lookup(*directory, parts.back(), use, false,
                                          askedIn != directory)
                           : DosFound{};
    if (!found) {
      if (trust == Trust::Known) return resolve(text, Trust::Walk, directory);
      if (directory) forgetResolved(hostOf(*start), parts, parts.size());
      return std::nullopt;
    }
    auto host = joinHostPath(*directory, std::string(found.entry.hostName));
    if (trust == Trust::Walk) remember(resolvedKey(hostOf(*start), parts, parts.size()), host);
    return Located{host, found.folder, found.entry};
  }

  std::optional<std::string> resolveHost(const std::string& text, Trust trust) {
    auto located = resolve(text, trust);
    if (!located) return std::nullopt;
    return located->host;
  }

  std::optional<std::string> resolveNew(const std::string& text) {
    auto path = parseDosPath(text);
    auto start = startOf(path);
    if (!start || path.components.empty()) return std::nullopt;
    const auto& parts = path.components;
    const auto& name = parts.back();
    auto directory = walk(*start, parts, parts.size() - 1);
    if (!directory || !statIs(*directory, S_IFDIR)) return std::nullopt;
    if (auto found = cache.lookup(*directory, name, Use::Walk)) {
      return joinHostPath(*directory, std::string(found.entry.hostName));
    }
    if (!isAcceptableNewName(name)) return std::nullopt;
    return joinHostPath(*directory, name);
  }

  // The DOS name of each host component below a drive root, or nothing when one of them
  // is not there.
  std::optional<std::string> dosPathOf(const DosLocation& location) {
    std::vector<std::string> names;
    auto host = location.root;
    for (const auto& part : location.below) {
      auto name = cache.subfolderName(host, part);
      if (!name) {
        auto found = cache.lookup(host, part, Use::Walk, true);
        if (!found) return std::nullopt;
        name = std::string(found.entry.dosName);
      }
      names.push_back(*name);
      host = joinHostPath(host, part);
    }
    return formatDosPath(location.drive, names);
  }

  // Something on the host changed under `hostDirectory`: its names may differ now, and
  // with them folder aliases that earlier walks resolved.
  void changed(const std::string& hostDirectory) {
    cache.forget(hostDirectory);
    resolved.clear();
    lastRead = {};
  }

  bool write(const std::string& path, const std::string& bytes, Flush flush) {
    auto target = resolveNew(path);
    if (!target) return false;
    bool written = replaceFileAtomically(*target, bytes, flush);
    changed(hostParentOf(*target));
    return written;
  }

  static bool isPlainFile(const DosFolder& folder, const DosNamedEntry& entry) {
    if (entry.hostName.front() == '.') return false;
    if (entry.kind == DosEntryKind::File) return true;
    if (entry.kind != DosEntryKind::Ask) return false;
    struct stat st{};
    return fstatat(folder.descriptor, entry.hostName.data(), &st, 0) == 0 &&
           S_ISREG(st.st_mode);
  }

  // A full path on a mapped drive: its folder may be remembered for the next read.
  bool remembersFolderOf(const std::string& text) const {
    auto path = parseDosPath(text);
    return path.drive && path.rooted && drives.isMapped(*path.drive);
  }

  // The folder and entry of a file to read: the folder of the previous read when the
  // path lies in the same DOS directory and that folder is unchanged, else a lookup.
  DosFound findForReading(const std::string& text) {
    auto cut = text.find_last_of("\\/") + 1;  // 0 when there is no separator
    std::string_view directory(text.data(), cut);
    if (lastRead.folder && cut > 0 && cut < text.size() && directory == lastRead.dosDirectory) {
      if (auto found = cache.lookupIn(lastRead.folder, text.substr(cut))) return found;
    }
    auto located = resolve(text, Trust::Known);
    if (!located || !located->folder) return {};
    if (remembersFolderOf(text)) lastRead = {std::string(directory), located->folder};
    return {located->folder, located->entry};
  }

  std::optional<OpenFile> openRegular(const std::string& dosPath) {
    auto found = findForReading(dosPath);
    if (!found) return std::nullopt;
    int fd = openat(found.folder->descriptor, found.entry.hostName.data(), O_RDONLY | O_CLOEXEC);
    OpenFile file{HostDescriptor(fd), 0};
    if (!file.fd.valid()) return std::nullopt;
    auto length = regularFileLength(file.fd.get());
    if (!length) return std::nullopt;
    file.length = *length;
    return std::optional<OpenFile>(std::move(file));
  }
};

namespace {
std::map<char, std::filesystem::path> drivesFromEnvironment() {
  const char* text = std::getenv("VORIREVA_DRIVES");
  return parseDriveMap(text ? text : "");
}
}  // namespace

DosFileSystem::DosFileSystem() : DosFileSystem(drivesFromEnvironment(), defaultAliasStore()) {}

DosFileSystem::DosFileSystem(std::map<char, std::filesystem::path> drives,
                             std::optional<std::filesystem::path> aliasStore)
    : drives_(std::move(drives)), impl_(std::make_unique<Impl>(drives_, std::move(aliasStore))) {}

DosFileSystem::~DosFileSystem() = default;

void DosFileSystem::setAliasStoreListener(AliasStoreListener* listener) {
  impl_->cache.setAliasStoreListener(listener);
}
DosFileSystem::DosFileSystem(DosFileSystem&&) noexcept = default;
DosFileSystem& DosFileSystem::operator=(DosFileSystem&&) noexcept = default;

bool DosFileSystem::isLink(const std::string& path) {
  auto host = impl_->resolveHost(path, Impl::Trust::Walk);
  struct stat st{};
  return host && lstat(host->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string DosFileSystem::currentDirectory() {
  auto here = impl_->drives.working();
  if (auto text = impl_->dosPathOf(here)) return *text;
  // A working directory whose names cannot be read: the drive's root still names a place.
  return formatDosPath(here.drive, {});
}

bool DosFileSystem::fileExists(const std::string& path) {
  if (hasDosWildcard(splitDosPath(path).name)) return anyPlainFile(path);
  auto host = impl_->resolveHost(path, Impl::Trust::Known);
  return host && statIs(*host, S_IFREG);
}

bool DosFileSystem::directoryExists(const std::string& path) {
  auto host = impl_->resolveHost(path, Impl::Trust::Walk);
  return host && statIs(*host, S_IFDIR);
}

// A trailing separator or a bare drive lists every file; a pattern without wildcards
// also finds a file by its host name.
std::vector<std::string> DosFileSystem::listPlainFiles(const std::string& pattern) {
  std::vector<std::string> found;
  visitPlainFiles(pattern, [&](std::string_view name) {
    found.emplace_back(name);
    return true;
  });
  return found;
}

void DosFileSystem::visitPlainFiles(const std::string& pattern,
                                    const std::function<bool(std::string_view)>& visit) {
  auto split = splitDosPath(pattern);
  auto wanted = split.name;
  auto directoryText = split.directory;
  if (wanted.empty() || isDotComponent(wanted)) {
    directoryText = pattern;
    wanted = "*.*";
  }
  impl_->lastRead = {};  // the walk below may lead elsewhere than earlier walks did
  auto directory = impl_->resolveHost(directoryText, Impl::Trust::Walk);
  if (!directory) return;
  // Held here, so that the names stay while `visit` works, even if it reads the folder.
  auto folder = impl_->cache.folder(*directory, Impl::Use::Listing);
  if (!folder) return;
  bool literal = !hasDosWildcard(wanted);
  auto folded = dosUpper(wanted);
  DosWildcard wildcard(wanted);
  for (size_t i = 0; i < folder->names.size(); ++i) {
    auto entry = folder->names.at(i);
    bool matches = wildcard.matches(entry.dosName) ||
                   (literal && (entry.dosName == folded ||
                                dosUpper(std::string(entry.hostName)) == folded));
    if (matches && Impl::isPlainFile(*folder, entry) && !visit(entry.dosName)) return;
  }
}

// A link to a folder counts as the folder, as it does for plain files.
std::optional<std::vector<FolderName>> DosFileSystem::listFolders(const std::string& directory) {
  impl_->lastRead = {};
  auto host = impl_->resolveHost(directory, Impl::Trust::Walk);
  if (!host) return std::nullopt;
  auto folder = impl_->cache.folder(*host, Impl::Use::Listing);
  if (!folder || folder->opaque) return std::nullopt;
  std::vector<FolderName> names;
  for (size_t i = 0; i < folder->names.size(); ++i) {
    auto entry = folder->names.at(i);
    if (entry.hostName.front() == '.' || entry.kind == DosEntryKind::File ||
        entry.kind == DosEntryKind::Other)
      continue;
    struct stat st{};
    if (entry.kind == DosEntryKind::Ask &&
        (fstatat(folder->descriptor, entry.hostName.data(), &st, 0) != 0 || !S_ISDIR(st.st_mode)))
      continue;
    names.push_back({std::string(entry.dosName), std::string(entry.hostName)});
  }
  return names;
}

namespace {

// A directory's files read in a row, or side by side on several threads: the folder was
// checked when the reader was made, and its descriptor opens each file by the host name
// its DOS name stands for.
class DosFolderReader : public FolderReader {
 public:
  explicit DosFolderReader(DosFolderPtr folder) : folder_(std::move(folder)) {}

  std::optional<FileHeader> readHeader(const std::string& name, size_t count) override {
    auto host = hostNameOf(name);  // NUL-terminated in the name table
    if (!host) return std::nullopt;
    HostDescriptor fd(openat(folder_->descriptor, host->data(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    auto length = regularFileLength(fd.get());
    if (!length) return std::nullopt;
    auto bytes = readHostBytes(fd.get(), 0, count);
    if (!bytes) return std::nullopt;
    return FileHeader{std::move(*bytes), *length};
  }

  bool readsInParallel() const override { return true; }
  int directoryDescriptor() const override { return folder_->descriptor; }

 private:
  // The folder's own DOS names, as its listing gives them, are found without a lock: the
  // table stays as it is while the reader holds the folder. Any other name goes under
  // one, as the one step that is not safe on several threads: a name found by its host
  // name builds that index the first time.
  std::optional<std::string_view> hostNameOf(const std::string& name) {
    auto entry = folder_->names.findDos(name);
    if (!entry) {
      std::lock_guard lock(lookups_);
      entry = folder_->names.find(name);
    }
    if (!entry || folder_->isRemoved(*entry)) return std::nullopt;
    return entry->hostName;
  }

  DosFolderPtr folder_;
  std::mutex lookups_;
};

}  // namespace

// A folder whose names cannot be read is read path by path instead.
std::unique_ptr<FolderReader> DosFileSystem::openFolder(const std::string& directory) {
  auto host = impl_->resolveHost(directory, Impl::Trust::Walk);
  auto folder = host ? impl_->cache.folder(*host, Impl::Use::Walk) : nullptr;
  if (!folder || folder->opaque) return FileSystem::openFolder(directory);
  return std::make_unique<DosFolderReader>(std::move(folder));
}

std::optional<FileHeader> DosFileSystem::readHeader(const std::string& path, size_t count) {
  auto file = impl_->openRegular(path);
  if (!file) return std::nullopt;
  auto bytes = readHostBytes(file->fd.get(), 0, count);
  if (!bytes) return std::nullopt;
  return FileHeader{std::move(*bytes), file->length};
}

std::optional<std::string> DosFileSystem::readAt(const std::string& path, int64_t offset,
                                                 size_t count) {
  if (offset < 0) return std::nullopt;
  auto file = impl_->openRegular(path);
  if (!file) return std::nullopt;
  return readHostBytes(file->fd.get(), offset, count);
}

// Reads on to the end even when the file grew since its length was taken.
std::optional<std::string> DosFileSystem::readFile(const std::string& path) {
  auto file = impl_->openRegular(path);
  if (!file) return std::nullopt;
  auto bytes = readHostBytes(file->fd.get(), 0, static_cast<size_t>(file->length));
  if (!bytes) return std::nullopt;
  for (;;) {
    auto more = readHostBytes(file->fd.get(), static_cast<int64_t>(bytes->size()), 65536);
    if (!more) return std::nullopt;
    if (more->empty()) return bytes;
    *bytes += *more;
  }
}

bool DosFileSystem::writeFile(const std::string& path, const std::string& bytes) {
  return impl_->write(path, bytes, Flush::ToDisk);
}

bool DosFileSystem::writeTransientFile(const std::string& path, const std::string& bytes) {
  return impl_->write(path, bytes, Flush::Later);
}

// A regular file of a folder read before goes through that folder's reading, which stays
// without it: a folder emptied file by file is read once, not once per file. No folder's
// name changes with it, so what walks resolved stays true as well.
bool DosFileSystem::removeFile(const std::string& path) {
  auto located = impl_->resolve(path, Impl::Trust::Walk);
  if (!located) return false;
  const auto& host = located->host;
  struct stat st{};
  if (lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (located->folder && S_ISREG(st.st_mode)) {
    if (impl_->cache.unlinkIn(located->folder, located->entry)) return true;
    if (errno == ENOENT) impl_->changed(hostParentOf(host));
    return false;
  }
  bool removed = unlink(host.c_str()) == 0;
  impl_->changed(hostParentOf(host));
  return removed;
}

bool DosFileSystem::isReadOnly(const std::string& path) {
  auto host = impl_->resolveHost(path, Impl::Trust::Walk);
  struct stat st{};
  if (!host || stat(host->c_str(), &st) != 0) return false;
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  return (st.st_mode & kAnyWrite) == 0 ||
         faccessat(AT_FDCWD, host->c_str(), W_OK, AT_EACCESS) != 0;
}

bool DosFileSystem::createDirectory(const std::string& path) {
  auto target = impl_->resolveNew(path);
  if (!target) return false;
  bool made = mkdir(target->c_str(), 0777) == 0;
  impl_->changed(hostParentOf(*target));
  return made;
}

bool DosFileSystem::removeDirectory(const std::string& path) {
  auto host = impl_->resolveHost(path, Impl::Trust::Walk);
  if (!host) return false;
  bool removed = rmdir(host->c_str()) == 0;
  impl_->changed(*host);
  impl_->changed(hostParentOf(*host));
  return removed;
}

// The folder is opened once without following a link, and each entry is changed through
// that descriptor without following one either, so nothing outside is ever reached.
void DosFileSystem::makeFilesWritable(const std::string& directory) {
  auto host = impl_->resolveHost(directory, Impl::Trust::Walk);
  if (!host) return;
  int descriptor = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* folder = fdopendir(descriptor);
  if (!folder) {
    close(descriptor);
    return;
  }
  while (const dirent* entry = readdir(folder)) {
    struct stat st{};
    if (fstatat(descriptor, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) != 0) continue;
    fchmodat(descriptor, entry->d_name, (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
  }
  closedir(folder);
}

void DosFileSystem::removeEndedExtractions(const std::string& directory) {
  auto host = impl_->resolveHost(directory, Impl::Trust::Walk);
  if (!host) return;
  zem::removeEndedExtractions(*host);
  impl_->changed(*host);
}

std::optional<std::filesystem::path> DosFileSystem::hostPath(const std::string& dosPath) {
  auto host = impl_->resolveHost(dosPath, Impl::Trust::Walk);
  if (!host) return std::nullopt;
  return std::filesystem::path(*host);
}

std::optional<std::filesystem::path> DosFileSystem::hostPathForNew(const std::string& dosPath) {
  auto host = impl_->resolveNew(dosPath);
  if (!host) return std::nullopt;
  return std::filesystem::path(*host);
}

std::optional<std::string> DosFileSystem::dosPath(const std::filesystem::path& hostPath) {
  auto location = impl_->drives.locate(absoluteHostPath(hostPath));
  if (!location) return std::nullopt;
  return impl_->dosPathOf(*location);
}

HostFolder DosFileSystem::hostFolderAsDos(const std::string& typed) {
  std::optional<std::string> host = typedHostPath(typed);
  if (!host) return {};
  std::optional<std::string> dos;
  if (statIs(*host, S_IFDIR)) dos = dosPath(*host);
  if (!dos) return {HostFolder::Kind::NoFolder, {}};
  return {HostFolder::Kind::Folder, *dos};
}

std::optional<std::string> DosFileSystem::hostPathOf(const std::string& dosPath) {
  std::optional<std::filesystem::path> host = hostPath(dosPath);
  if (!host) return std::nullopt;
  return host->string();
}

// Regular files and folders only, the way DOS could hold them.
std::vector<DosDirectoryEntry> DosFileSystem::listDirectory(const std::string& dosDirectory) {
  impl_->lastRead = {};
  auto directory = impl_->resolveHost(dosDirectory, Impl::Trust::Walk);
  if (!directory) return {};
  auto folder = impl_->cache.folder(*directory, Impl::Use::Listing);
  if (!folder) return {};
  std::vector<DosDirectoryEntry> entries;
  for (size_t i = 0; i < folder->names.size(); ++i) {
    auto entry = folder->names.at(i);
    if (entry.hostName.front() == '.') continue;
    struct stat st{};
    if (fstatat(folder->descriptor, entry.hostName.data(), &st, 0) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    bool isDirectory = S_ISDIR(st.st_mode);
    entries.push_back({std::string(entry.dosName), std::string(entry.hostName), isDirectory,
                       isDirectory ? 0 : st.st_size});
  }
  return entries;
}

}  // namespace zem
