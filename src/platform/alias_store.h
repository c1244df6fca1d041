// The aliases every process of the system keeps for host folders, in one SQLite file
// beside the user's state (WAL, so readers never wait for a writer; a killed writer
// leaves the last committed state). One row per folder, keyed by its canonical host
// path, holds the folder's aliases by host name; a second row holds those of them that
// may name subfolders, for naming paths through the folder. A change is made under the store's write
// lock from what the store holds at that moment, so two processes never hand out one
// alias. When the store cannot be opened or read it closes for the rest of the process
// and says so once; the caller then names folders on its own. When it can be read but not
// written (another process holds the write lock past the wait, a read-only file) it says
// so once and goes on reading: what it keeps still names its files. A file that is no
// store, or a damaged one, is set aside beside it and a new store made, once a process.
// A short log is left beside the file when a program ends, for a later writer to take in.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_names.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zem {

// Where aliases are kept by default: VORIREVA_ALIAS_STORE, else aliases.db in
// ${XDG_STATE_HOME:-~/.local/state}/vorireva; empty when there is no home folder.
std::filesystem::path defaultAliasStore();

// Set once the store's failure has been told, so that programs started below stay quiet.
inline constexpr const char* kAliasNoticeVariable = "VORIREVA_ALIAS_NOTICE";
// The most a program waits for another's write lock, in milliseconds (10000 without it).
inline constexpr const char* kAliasWaitVariable = "VORIREVA_ALIAS_WAIT";

// Where the store tells what a program's user should know. Without one, notices go to
// standard error and waits pass unseen.
class AliasStoreListener {
 public:
  virtual ~AliasStoreListener() = default;
  // At every step of a wait for another process's write lock.
  virtual void waiting(std::chrono::milliseconds waited, std::chrono::milliseconds most) = 0;
  // The store's notice (why aliases may change), whole, then in at most 41 characters
  // for a message area.
  virtual void notice(const std::string& text, const std::string& brief) = 0;
};

// The aliases kept for one folder: (host name, alias) sorted by host name, viewing
// `bytes`. A moved vector hands over its buffer, so the views stay valid with it.
struct KeptAliases {
  DosNamePairs entries;
};

class AliasStore {
 public:
  AliasStore() = default;  // none: every call fails quietly
  // Opened at the first call; nothing means none, an empty path a store with no place.
  explicit AliasStore(std::optional<std::filesystem::path> file);
  ~AliasStore();
  AliasStore(const AliasStore&) = delete;
  AliasStore& operator=(const AliasStore&) = delete;

  // Told of waits and notices from now on; nullptr for none (standard error).
  void setListener(AliasStoreListener* listener) { listener_ = listener; }

  // False once the store has failed, or when there is none.
  bool usable() const { return wanted_ && !failed_; }
  // False besides once a change could not be made: the store is then only read.
  bool writable() const { return usable() && !readOnly_; }

  // The aliases kept for a folder, none when it has none; nothing when the store failed.
  std::optional<KeptAliases> read(const std::string& folder);

  // The aliases kept for those entries of a folder that may be subfolders, a few of the
  // folder's aliases read without the rest, so that a path is named through a crowded
  // folder without reading all it keeps. Nothing when the store failed, or when it holds
  // the folder's aliases without saying which of them those are (a store of an earlier
  // version); then only the whole folder's aliases tell.
  std::optional<KeptAliases> readSubfolders(const std::string& folder);

  // Under the write lock: `decide` gets the folder's aliases as they are now and returns
  // all the aliases the folder keeps from now on (sorted by host name), or nothing to
  // leave them as they are. `mayBeSubfolder` picks those of them readSubfolders gives
  // (without it, all of them). False when the store failed or cannot be written.
  using Decision = std::function<std::optional<DosNamePairs>(const KeptAliases&)>;
  using Pick = std::function<bool(const DosNameGiven&)>;
  bool change(const std::string& folder, const Decision& decide,
              const Pick& mayBeSubfolder = {});
  // True when the folder keeps aliases but not yet the list of readSubfolders.
  bool lacksSubfolders(const std::string& folder);

 private:
  bool open();
  bool openFile(bool made = false);  // made: by this process, with this version's tables
  int beginChange();
  void syncLog(bool synced);
  int64_t logBytes() const;
  bool recovered(int result, bool writing = false);
  bool setAside(const std::string& why);
  void fail(const std::string& what);
  void stopWriting(const std::string& what);
  void sayOnce(const std::string& what);
  void tell(const std::string& text, const std::string& brief);
  static int busy(void* store, int count);
  void close();
  std::optional<KeptAliases> select(sqlite3_stmt* statement, const std::string& folder);
  std::optional<bool> exists(sqlite3_stmt* statement, const std::string& folder);
  bool store(const std::string& folder, const DosNamePairs& aliases,
             const Pick& mayBeSubfolder);
  bool put(sqlite3_stmt* upsert, sqlite3_stmt* erase, const std::string& folder,
           const DosNamePairs& aliases);

  std::filesystem::path file_;
  bool wanted_ = false;
  bool failed_ = false;
  bool readOnly_ = false;
  bool setAside_ = false;  // a damaged store was set aside by this process
  bool logSynced_ = true;  // false while a change is written without the log's syncs
  std::pair<uint64_t, uint64_t> opened_{};  // device and inode of the file opened
  std::chrono::milliseconds mostWait_{10000};
  AliasStoreListener* listener_ = nullptr;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* selectSubfolders_ = nullptr;
  sqlite3_stmt* upsertSubfolders_ = nullptr;
  sqlite3_stmt* deleteSubfolders_ = nullptr;
  sqlite3_stmt* lacksSubfolders_ = nullptr;
};

}  // namespace zem
