// The DOS names of host directories, kept between calls. A directory is read once and
// its names are reused until its identity or modification time changes. Each kept
// directory holds a descriptor, so a lookup validates it with one fstat and opens files
// relative to it. A directory changed within the last moments before it was read may
// have changed again within the same timestamp tick; such a "racy" reading is read
// again by the next listing and whenever a lookup misses in it.
//
// Names come from the alias store when there is one: each reading is named around the
// aliases kept for its folder, and new aliases are kept there under its write lock, so
// every process names the folder alike. Without it (or once it failed), what each
// directory has named outlives the folders kept: a reading after a change, a forget or
// the cache starting afresh names every host name as the last reading of that directory
// did, so an alias never passes from one file to another while the cache lives.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/alias_store.h"
#include "platform/dos_directory_names.h"
#include "platform/dos_names.h"

struct stat;

namespace zem {

struct DosSignature {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modifiedNs = 0;
  bool operator==(const DosSignature&) const = default;
};

// One host directory as last read.
struct DosFolder {
  DosFolder() = default;
  ~DosFolder();
  DosFolder(const DosFolder&) = delete;
  DosFolder& operator=(const DosFolder&) = delete;

  std::string hostPath;
  int descriptor = -1;  // O_PATH, for fstat and openat
  DosSignature signature;
  bool racy = false;
  bool opaque = false;      // read permission refused: names are tried on the host
  bool superseded = false;  // a newer reading replaced this one
  DosDirectoryNames names;
  std::vector<uint32_t> readOrder;  // readdir position -> entry, to spot an unchanged reading
                                    // (kept only for a folder named without the store)
  std::deque<std::string> probed;   // host and DOS names found in an opaque folder
  // Files this process removed since the reading, by sorted position: removing a file
  // keeps the reading, so a folder emptied file by file is not read again each time.
  // Lookups pass them by; a listing reads such a folder again, as it is racy.
  std::vector<bool> removed;

  bool isRemoved(const DosNamedEntry& entry) const;
};

using DosFolderPtr = std::shared_ptr<DosFolder>;

// What one directory has named: its last reading and the names of host names since gone.
struct DosNameHistory {
  std::shared_ptr<const DosNameTable> last;
  DosNamesGone gone;
};

// A name found in a folder; its views live as long as the folder.
struct DosFound {
  DosFolderPtr folder;
  DosNamedEntry entry;
  explicit operator bool() const { return folder != nullptr; }
};

class DosDirectoryCache {
 public:
  // Aliases kept in the store at `aliasStore` for every process; without it, in this
  // process only.
  explicit DosDirectoryCache(std::optional<std::filesystem::path> aliasStore = std::nullopt);

  // The folder of a host directory; nullptr when it is not a directory. A listing stats
  // the path and re-reads a racy folder; a walk stats the path; a read trusts the folder
  // it holds after one fstat of its descriptor.
  enum class Use { Listing, Walk, Read };
  DosFolderPtr folder(const std::string& hostDirectory, Use use);

  // Finds one name in a directory (see DosDirectoryNames::find; with exactHost only the
  // exact host name), reading the directory again once when the name is missing from a
  // racy reading, unless the caller has just had it read again for the same name.
  DosFound lookup(const std::string& hostDirectory, const std::string& name, Use use,
                  bool exactHost = false, bool readAgainWhenRacy = true);
  // The same within a folder the caller holds, when that folder is still current.
  DosFound lookupIn(const DosFolderPtr& folder, const std::string& name);

  // The DOS name of a subfolder, and the host name of the subfolder a DOS name stands
  // for, told without reading a folder this process has not read (see
  // dos_unread_names.h); nothing when only a reading can tell. A folder read before keeps
  // the names its readings gave, so it is asked by lookup instead.
  std::optional<std::string> subfolderName(const std::string& hostDirectory,
                                           const std::string& hostName);
  std::optional<std::string> subfolderHost(const std::string& hostDirectory,
                                           const std::string& dosName);
  // True while a reading of the folder is kept.
  bool holds(const std::string& hostDirectory) const { return folders_.count(hostDirectory) > 0; }

  // Drops what is known about a directory the caller has just changed.
  void forget(const std::string& hostDirectory);

  // Unlinks a regular file found in `folder`. When nothing else changed the folder since
  // its reading, the reading stays, less the file; else the folder is forgotten. False,
  // errno set, when the host refused.
  bool unlinkIn(const DosFolderPtr& folder, const DosNamedEntry& entry);

  // Where the alias store tells its waits and notices (see AliasStoreListener).
  void setAliasStoreListener(AliasStoreListener* listener) { aliases_.setListener(listener); }

 private:
  DosFolderPtr reread(const std::string& hostDirectory, const DosFolderPtr& previous,
                      const struct stat& st);
  DosFound find(const DosFolderPtr& folder, const std::string& name, bool exactHost);
  struct Told;
  std::optional<std::string> toldOnce(
      std::unordered_map<std::string, Told>& told, const std::string& hostDirectory,
      const std::string& asked,
      std::optional<std::string> (*tell)(const std::string&, const std::string&, AliasStore&));
  void keep(const std::string& hostDirectory, DosFolderPtr folder);
  void drop(const std::string& hostDirectory);

  struct IdentityHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& id) const {
      return std::hash<uint64_t>()(id.first * 0x9E3779B97F4A7C15ull ^ id.second);
    }
  };

  // A subfolder's host or DOS name told without a reading, with the signature of its
  // folder then.
  struct Told {
    DosSignature folder;
    std::string name;
  };

  AliasStore aliases_;
  std::unordered_map<std::string, DosFolderPtr> folders_;
  std::unordered_map<std::string, Told> toldHosts_;  // by folder, \x1f and DOS name
  std::unordered_map<std::string, Told> toldNames_;  // by folder, \x1f and host name
  // By device and inode, so a folder renamed or reached by another path keeps its names.
  // Never trimmed: dropping a history could move a name a caller holds.
  std::unordered_map<std::pair<uint64_t, uint64_t>, DosNameHistory, IdentityHash> histories_;
};

// Host paths as plain strings: the directory and the name joined by one slash.
std::string joinHostPath(const std::string& directory, const std::string& name);

}  // namespace zem
