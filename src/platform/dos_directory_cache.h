// The DOS names of host directories, kept between calls. A directory is read once and
// its names are reused until its identity or modification time changes. A directory
// changed within the last moments before it was read may have changed again within the
// same timestamp tick; such a "racy" reading is read again by the next listing and
// whenever a lookup misses in it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stat;

namespace zem {

// What readdir says an entry is; a link or an unknown type is asked again with stat.
enum class DosEntryKind : uint8_t { File, Directory, Other, Ask };

struct DosNamedEntry {
  std::string hostName;
  std::string dosName;
  DosEntryKind kind = DosEntryKind::Ask;
};

// The named entries of one host directory in sorted host-name order.
class DosDirectoryNames {
 public:
  DosDirectoryNames() = default;
  explicit DosDirectoryNames(std::vector<DosNamedEntry> sortedEntries);

  const std::vector<DosNamedEntry>& entries() const { return entries_; }
  // By DOS name, then by exact host name, then by host name in any case.
  const DosNamedEntry* find(const std::string& name) const;
  // By exact host name only.
  const DosNamedEntry* findHost(const std::string& hostName) const;
  // Read permission was refused: only names tried directly on the host are known.
  bool opaque = false;

 private:
  std::vector<DosNamedEntry> entries_;
  std::unordered_map<std::string, uint32_t> byDosName_;
  std::unordered_map<std::string, uint32_t> byHostName_;
  std::unordered_map<std::string, uint32_t> byFoldedHostName_;
};

class DosDirectoryCache {
 public:
  DosDirectoryCache();
  ~DosDirectoryCache();

  // The names of a host directory; nullptr when it is not a directory. A listing re-reads
  // a racy directory, a lookup trusts it.
  const DosDirectoryNames* listing(const std::string& hostDirectory);
  const DosDirectoryNames* forLookup(const std::string& hostDirectory);
  // Finds one name in a directory (see DosDirectoryNames::find; with exactHost only the
  // exact host name), reading the directory again once when the name is missing from a
  // racy reading.
  const DosNamedEntry* lookup(const std::string& hostDirectory, const std::string& name,
                              bool exactHost = false);

  // Drops what is known about a directory the caller has just changed.
  void forget(const std::string& hostDirectory);

 private:
  struct Cached;
  const Cached* validated(const std::string& hostDirectory, bool rereadRacy);
  const Cached* reread(const std::string& hostDirectory, const Cached* previous);
  const Cached* build(const std::string& hostDirectory, const struct stat& st,
                      const Cached* previous);
  const DosNamedEntry* probeOpaque(const std::string& hostDirectory, const std::string& name,
                                   bool exactHost);

  std::unordered_map<std::string, std::unique_ptr<Cached>> cached_;
  DosNamedEntry probe_;  // the last name found in an unreadable folder
};

// Host paths as plain strings: the directory and the name joined by one slash.
std::string joinHostPath(const std::string& directory, const std::string& name);

}  // namespace zem
