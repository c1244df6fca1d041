// The DOS names of one host directory, packed for folders of tens of thousands of
// files: the host names in the texts they were read into (the reading's, and the alias
// store's row, whose names need no second copy), the DOS names that differ from them
// where the row holds them too or else in a text of their own (a host name that is its
// own DOS name serves as both), a small slot per entry, and open hash tables of entry
// numbers for the lookups.
// Entries come out as views into that text, valid while the names live.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_entry_hash.h"
#include "platform/dos_name.h"

namespace zem {

// What readdir says an entry is; a link or an unknown type is asked again with stat.
enum class DosEntryKind : uint8_t { File, Directory, Other, Ask };

// One named entry. The host name is followed by a NUL, so its data() names the file to
// the host.
struct DosNamedEntry {
  std::string_view hostName;
  std::string_view dosName;
  DosEntryKind kind = DosEntryKind::Ask;
};

// The packed names of one reading, shared with the history that names the next reading.
class DosNameTable {
 public:
  // `sortedHostNames` view names followed by a NUL in `hostText` or in `keptText`, the
  // stored form of a folder's aliases (host NUL alias NUL ...), where the alias after a
  // host name serves as its DOS name when they are the same. The table keeps both texts
  // rather than a copy of the names.
  DosNameTable(std::vector<char> hostText, std::vector<char> keptText,
               const std::vector<std::string_view>& sortedHostNames, const DosNames& dosNames,
               const std::vector<DosEntryKind>& kinds);

  size_t size() const { return slots_.size(); }
  DosNamedEntry at(size_t index) const;
  // The entry number of a DOS name as stored (upper case).
  std::optional<uint32_t> findDos(std::string_view dosName) const;

 private:
  // The host name at `at` of the host text, its DOS name at `dosAt` of the DOS text
  // unless it is the same text; either place with kInKept lies in the kept text instead.
  // Host names hold at most 255 bytes (NAME_MAX), DOS names twelve.
  static constexpr uint32_t kInKept = 0x80000000u;
  struct Slot {
    uint32_t at;
    uint32_t dosAt;
    uint8_t hostLength;
    uint8_t dosLength;
    bool dosApart;
    DosEntryKind kind;
  };

  const char* place(uint32_t at, const std::vector<char>& own) const {
    return (at & kInKept ? keptText_ : own).data() + (at & ~kInKept);
  }

  std::vector<char> hostText_;
  std::vector<char> keptText_;
  std::vector<char> dosText_;
  std::vector<Slot> slots_;
  DosEntryHash byDos_;
};

// The named entries of one host directory in sorted host-name order.
class DosDirectoryNames {
 public:
  DosDirectoryNames() = default;
  explicit DosDirectoryNames(std::shared_ptr<const DosNameTable> table);

  size_t size() const { return table_ ? table_->size() : 0; }
  DosNamedEntry at(size_t index) const { return table_->at(index); }
  // The entries as a whole, kept to name the directory's next reading after them.
  std::shared_ptr<const DosNameTable> shared() const { return table_; }
  // By DOS name, then by exact host name, then by host name in any case.
  std::optional<DosNamedEntry> find(std::string_view name) const;
  // By DOS name only, in any case. It reads nothing that is built at need, so several
  // threads may ask at once.
  std::optional<DosNamedEntry> findDos(std::string_view name) const;
  // By exact host name only.
  std::optional<DosNamedEntry> findHost(std::string_view hostName) const;

 private:
  void indexHostNames() const;

  std::shared_ptr<const DosNameTable> table_;
  // Host-name indexes are built the first time a lookup needs them.
  mutable bool hostIndexed_ = false;
  mutable DosEntryHash byHostName_;
  mutable DosEntryHash byFoldedHostName_;
};

}  // namespace zem
