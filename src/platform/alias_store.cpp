// The shared alias table in SQLite: opening it, reading a folder's row, changing it under
// the write lock, and giving up with one notice.
#include "platform/alias_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/alias_store_image.h"
#include "platform/dos_entry_hash.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// Long enough for any other process's change of a folder, short enough not to hang; told
// step by step, so that the wait shows on the screen.
constexpr std::chrono::milliseconds kMostWait{10000};
constexpr std::chrono::milliseconds kWaitStep{100};

// A log of at most this many pages is left beside the store when a program ends, for a
// later writer to take into the file: taking it in costs two syncs, which every run that
// named a folder would pay at its end, and the next program reads so short a log in no
// time. A writer takes it in once it grows past that.
constexpr int kLeftLogPages = 256;
constexpr int64_t kLeftLogBytes = 32 + int64_t{kLeftLogPages} * (4096 + 24);  // 4 KiB pages

char foldedLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// An alias of at most 12 bytes (as pairs read from a row hold) upper-cased into 16, NUL
// padded: names hold no NUL, so two keys are equal exactly when the aliases are alike.
using FoldedAlias = std::array<uint64_t, 2>;

FoldedAlias foldedAlias(std::string_view alias) {
  char bytes[sizeof(FoldedAlias)] = {};
  for (size_t i = 0; i < std::min(alias.size(), sizeof bytes); ++i) bytes[i] = foldedLetter(alias[i]);
  FoldedAlias key;
  std::memcpy(key.data(), bytes, sizeof key);
  return key;
}

// Every bit of the word stirred into every other: aliases of one folder share most of
// their bytes (SONGLO~1.MOD, SONGLO~2.MOD, ...), and the table uses the low bits.
uint64_t mixed(uint64_t word) {
  word ^= word >> 33;
  word *= 0xFF51AFD7ED558CCDull;
  word ^= word >> 33;
  word *= 0xC4CEB9FE1A85EC53ull;
  return word ^ (word >> 33);
}

size_t hashOf(const FoldedAlias& key) { return static_cast<size_t>(mixed(key[0] ^ mixed(key[1]))); }

// Each alias once into a hash table of pair numbers, rather than all of them sorted: a
// row may hold 32,767, read while the folder's own names are held too.
bool aliasRepeats(const DosNamePairs& pairs) {
  DosEntryHash seen(pairs.size());
  bool repeats = false;
  for (uint32_t i = 0; i < pairs.size() && !repeats; ++i) {
    const FoldedAlias key = foldedAlias(pairs[i].dosName);
    seen.insert(hashOf(key), i, [&](uint32_t other) {
      repeats = foldedAlias(pairs[other].dosName) == key;
      return repeats;
    });
  }
  return repeats;
}

// A row that does not read back as pairs sorted by host name, each alias given once,
// counts as none: two files under one alias would let a command on one reach the other.
DosNamePairs decode(std::vector<char> bytes) {
  auto pairs = DosNamePairs::fromText(std::move(bytes));
  if (!pairs || aliasRepeats(*pairs)) return {};
  return std::move(*pairs);
}

bool isDamage(int result) {
  return (result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB;
}

std::chrono::milliseconds mostWaitFromEnvironment() {
  const char* text = std::getenv(kAliasWaitVariable);
  if (text == nullptr || *text == '\0') return kMostWait;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0) return kMostWait;
  return std::chrono::milliseconds(std::min(value, 600000L));
}

// The lock beside the store, taken by whatever sets a store aside or makes one, so that
// of the processes doing so only one does it at a time. Not held when its file cannot be
// made: the steps then go on unguarded.
class StoreLock {
 public:
  explicit StoreLock(const fs::path& file)
      : fd_(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Links a made store in unless another process was first. A log beside no store is left
// from one deleted since (its programs end leaving a short log): opened with the new store
// it would bring the old one's pages back, so it goes first. That is done under the lock
// that setting aside takes, by every process that finds such a log, and only while there
// is still no store: a log that appears once a store is linked in is that store's.
// `ours`: the made store is the one linked in.
bool linkedIn(const std::string& made, const fs::path& file, bool locked, bool& ours,
              std::string& error) {
  const std::string log = file.string() + "-wal";
  const std::string index = file.string() + "-shm";
  std::optional<StoreLock> lock;
  if (::access(log.c_str(), F_OK) == 0 || ::access(index.c_str(), F_OK) == 0) {
    if (!locked) lock.emplace(file);
    if (::access(file.c_str(), F_OK) != 0) {
      ::unlink(log.c_str());
      ::unlink(index.c_str());
    }
  }
  ours = ::link(made.c_str(), file.c_str()) == 0;
  bool linked = ours || errno == EEXIST;
  if (!linked) error = std::strerror(errno);
  return linked;
}

// The empty store written whole. It is not synced, for a sync here would be the dearest
// step of a first listing: a power cut that keeps its pages from the disk loses no alias
// (the first changes into its log are unsynced too) and leaves a store of no bytes, which
// the next program makes again (removedIfEmpty). False, `error` set and the made file
// gone, when it could not be written.
bool writtenEmpty(const std::string& made, std::string& error) {
  int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = sqlite3_errstr(SQLITE_CANTOPEN);  // as SQLite tells a file it cannot open
    return false;
  }
  const std::string bytes = emptyAliasStoreFile();
  ssize_t put = ::write(fd, bytes.data(), bytes.size());
  if (put >= 0 && static_cast<size_t>(put) < bytes.size()) errno = ENOSPC;  // a short write
  bool written = put == static_cast<ssize_t>(bytes.size());
  if (!written) error = std::strerror(errno);
  if (::close(fd) != 0 && written) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) ::unlink(made.c_str());
  return written;
}

// A store of no bytes is a new one whose pages never reached the disk: SQLite would read
// it as a store without tables, out of WAL mode, and drop its log. It goes, with its log,
// as if it had never been made. Under the lock of linkedIn, and only while it is still
// empty, so that a store another process has made in its place meanwhile stays. True when
// there is no store now.
bool removedIfEmpty(const fs::path& file) {
  auto empty = [&file] {
    struct stat found{};
    return ::stat(file.c_str(), &found) == 0 && S_ISREG(found.st_mode) && found.st_size == 0;
  };
  if (!empty()) return false;
  StoreLock lock(file);
  if (!empty()) return false;
  for (const char* part : {"-wal", "-shm"}) ::unlink((file.string() + part).c_str());
  return ::unlink(file.c_str()) == 0;
}

// A new store is made whole beside its place, already in WAL mode, and linked in unless
// another process was first: no process sees it before it is whole (a kill leaves a file
// that is never linked in), and none has to switch a file that others have open to WAL,
// which would fail them. `locked`: under the lock of linkedIn; `ours` as there.
bool createStore(const fs::path& file, bool locked, bool& ours, std::string& error) {
  ours = false;
  std::error_code ignored;  // a folder that cannot be made shows when the file is made
  fs::create_directories(file.parent_path(), ignored);
  auto made = file.string() + ".new" + std::to_string(::getpid());
  bool ready = writtenEmpty(made, error) && linkedIn(made, file, locked, ours, error);
  ::unlink(made.c_str());
  return ready;
}

}  // namespace

fs::path defaultAliasStore() {
  if (const char* chosen = std::getenv("VORIREVA_ALIAS_STORE"); chosen && *chosen) return chosen;
  fs::path state;
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
    state = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    state = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return state / "vorireva" / "aliases.db";
}

AliasStore::AliasStore(std::optional<fs::path> file)
    : file_(file.value_or(fs::path())),
      wanted_(file.has_value()),
      mostWait_(mostWaitFromEnvironment()) {}

AliasStore::~AliasStore() { close(); }

std::optional<KeptAliases> AliasStore::read(const std::string& folder) {
  if (!open()) return std::nullopt;
  auto kept = select(select_, folder);
  if (db_ != nullptr) sqlite3_db_release_memory(db_);  // the pages are read once
  return kept;
}

// One statement, so that no change falls between the two questions: the list, and
// whether the folder keeps aliases at all.
std::optional<KeptAliases> AliasStore::readSubfolders(const std::string& folder) {
  if (!open()) return std::nullopt;
  auto* statement = selectSubfolders_;
  sqlite3_bind_blob(statement, 1, folder.data(), static_cast<int>(folder.size()), SQLITE_STATIC);
  int result = sqlite3_step(statement);
  KeptAliases kept;
  bool told = false;
  if (result == SQLITE_ROW) {
    told = sqlite3_column_type(statement, 0) != SQLITE_NULL || sqlite3_column_int(statement, 1) == 0;
    auto* blob = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    if (blob != nullptr)
      kept.entries = decode(std::vector<char>(blob, blob + sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_reset(statement);
  if (result != SQLITE_ROW) {
    if (recovered(result)) return KeptAliases{};  // a new store keeps nothing
    return std::nullopt;
  }
  if (!told) return std::nullopt;
  return kept;
}

bool AliasStore::lacksSubfolders(const std::string& folder) {
  if (!open()) return false;
  return exists(lacksSubfolders_, folder) == true;
}

bool AliasStore::change(const std::string& folder, const Decision& decide,
                        const Pick& mayBeSubfolder) {
  if (!open() || !writable()) return false;
  struct Resync {  // whichever way the change ends
    AliasStore& store;
    ~Resync() {
      if (store.db_ != nullptr && !store.logSynced_) store.syncLog(true);
    }
  } resync{*this};
  if (int began = beginChange(); began != SQLITE_OK) {
    if (!recovered(began, true)) stopWriting(sqlite3_errstr(began));
    return false;
  }
  auto now = select(select_, folder);
  // A store set aside meanwhile holds no transaction: nothing decided here would be kept.
  if (!now || db_ == nullptr || sqlite3_get_autocommit(db_) != 0) return false;
  auto next = decide(*now);
  if (next && !store(folder, *next, mayBeSubfolder)) return false;
  if (int committed = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      committed != SQLITE_OK) {
    if (!recovered(committed, true)) stopWriting(sqlite3_errstr(committed));
    return false;
  }
  return true;
}

// Begins a change's write transaction. A change that is the first in an empty log (the
// store just made, or left by every program with its log taken in) is written without
// the log's syncs: its frames are the log's first, so a power cut may lose them but never
// mix them with an older log's, and whatever takes them into the file syncs the log first,
// as ever. The log may fill before the lock is had: the change then begins again, synced.
int AliasStore::beginChange() {
  if (logBytes() == 0) syncLog(false);  // a log there at all: the store is in WAL mode
  int began = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (began == SQLITE_OK && !logSynced_ && logBytes() != 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    syncLog(true);
    began = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  return began;
}

// No checkpoint runs without the syncs: one would write the file from an unsynced log.
void AliasStore::syncLog(bool synced) {
  bool set = sqlite3_exec(db_, synced ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
  if (set || !synced) sqlite3_wal_autocheckpoint(db_, synced ? kLeftLogPages : 0);
  logSynced_ = set && synced;  // unsure counts as unsynced
}

// The bytes of the store's log; -1 without one.
int64_t AliasStore::logBytes() const {
  const char* log = db_ ? sqlite3_filename_wal(sqlite3_db_filename(db_, "main")) : nullptr;
  struct stat st{};
  return log != nullptr && ::stat(log, &st) == 0 ? st.st_size : -1;
}

bool AliasStore::open() {
  if (db_ != nullptr) return true;
  if (!usable()) return false;
  if (file_.empty()) {
    fail("there is no home folder");
    return false;
  }
  // A path that cannot even be looked at (a link loop, a name too long, a folder closed
  // to us) is a store that cannot be opened, never a reason to stop the program.
  std::error_code error;
  bool present = fs::exists(file_, error);
  if (error) {
    fail(error.message());
    return false;
  }
  if (present && removedIfEmpty(file_)) present = false;
  bool made = false;
  if (std::string why; !present && !createStore(file_, false, made, why)) {
    fail(why);
    return false;
  }
  return openFile(made);
}

bool AliasStore::openFile(bool made) {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    fail(db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  struct stat opened{};
  if (::stat(file_.c_str(), &opened) == 0) opened_ = {opened.st_dev, opened.st_ino};
  sqlite3_busy_handler(db_, &AliasStore::busy, this);
  sqlite3_wal_autocheckpoint(db_, kLeftLogPages);
  logSynced_ = true;
  // A folder's row is read once per reading; a large page cache would only keep a large
  // folder's aliases twice in memory.
  for (const char* setting : {"PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-256"}) {
    if (int set = sqlite3_exec(db_, setting, nullptr, nullptr, nullptr); set != SQLITE_OK) {
      return recovered(set) && db_ != nullptr;
    }
  }
  if (sqlite3_db_readonly(db_, "main") == 1) stopWriting("it is read-only");
  // A store made by an earlier version lacks the second table; one this process has just
  // made has them all. The first look into another's file is here: one that is no store
  // shows now.
  if (writable() && !made) {
    int schema = sqlite3_exec(db_, kAliasStoreTables, nullptr, nullptr, nullptr);
    if (isDamage(schema) || schema == SQLITE_NOMEM) return recovered(schema) && db_ != nullptr;
    if (schema != SQLITE_OK) stopWriting(sqlite3_errstr(schema));
  }
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, "SELECT rowid, length(aliases) FROM folder_aliases WHERE path = ?1"},
      {&upsert_, "REPLACE INTO folder_aliases(path, aliases) VALUES(?1, ?2)"},
      {&delete_, "DELETE FROM folder_aliases WHERE path = ?1"},
      {&selectSubfolders_,
       "SELECT s.aliases, EXISTS(SELECT 1 FROM folder_aliases WHERE path = ?1) "
       "FROM (SELECT 1) LEFT JOIN subfolder_aliases s ON s.path = ?1"},
      {&upsertSubfolders_, "REPLACE INTO subfolder_aliases(path, aliases) VALUES(?1, ?2)"},
      {&deleteSubfolders_, "DELETE FROM subfolder_aliases WHERE path = ?1"},
      {&lacksSubfolders_,
       "SELECT 1 WHERE EXISTS(SELECT 1 FROM folder_aliases WHERE path = ?1) "
       "AND NOT EXISTS(SELECT 1 FROM subfolder_aliases WHERE path = ?1)"},
  };
  for (const auto& [statement, sql] : statements) {
    if (int prepared = sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
        prepared != SQLITE_OK) {
      return recovered(prepared) && db_ != nullptr;
    }
  }
  return true;
}

// Waits in steps, telling the listener at each, instead of one silent timeout.
int AliasStore::busy(void* context, int count) {
  auto* store = static_cast<AliasStore*>(context);
  auto waited = kWaitStep * count;
  if (waited >= store->mostWait_) return 0;
  if (store->listener_ != nullptr) store->listener_->waiting(waited, store->mostWait_);
  std::this_thread::sleep_for(std::min(kWaitStep, store->mostWait_ - waited));
  return 1;
}

// A damaged store is moved aside and a new one made, once; any other failure closes it.
// True when the store was made anew and is open.
bool AliasStore::recovered(int result, bool writing) {
  if (isDamage(result) && !setAside_) return setAside(sqlite3_errstr(result));
  if (writing && !isDamage(result)) return false;  // the caller stops writing
  fail(sqlite3_errstr(result));
  return false;
}

// Under a lock of its own, so that of the processes finding the store damaged only the
// first moves it, never a store another one has just made in its place.
bool AliasStore::setAside(const std::string& why) {
  setAside_ = true;
  close();
  auto aside = file_.string() + ".damaged";
  bool moved = false;
  bool made = false;
  bool ours = false;
  std::string error;
  {
    StoreLock lock(file_);
    struct stat now{};
    if (::stat(file_.c_str(), &now) == 0 &&
        opened_ == std::pair<uint64_t, uint64_t>(now.st_dev, now.st_ino)) {
      // Its journal goes with it: replayed into the new store it would bring the damage back.
      for (const char* part : {"-wal", "-shm"}) {
        ::rename((file_.string() + part).c_str(), (aside + part).c_str());
      }
      moved = ::rename(file_.c_str(), aside.c_str()) == 0;
    }
    std::error_code ignored;
    made = fs::exists(file_, ignored) || createStore(file_, lock.held(), ours, error);
  }
  if (!made) {
    fail(error);
    return false;
  }
  if (moved) {
    tell("DOS aliases were made anew: " + file_.string() + " could not be read (" + why +
             "), kept as " + aside,
         "DOS aliases made anew: store unreadable.");
  }
  return openFile(ours);
}

void AliasStore::fail(const std::string& what) {
  failed_ = true;
  close();  // an open transaction is rolled back
  sayOnce(what);
}

// The store is read on: what it keeps still names its files, and new files keep clear of it.
void AliasStore::stopWriting(const std::string& what) {
  readOnly_ = true;
  if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sayOnce(what);
}

void AliasStore::sayOnce(const std::string& what) {
  if (std::getenv(kAliasNoticeVariable) != nullptr) return;
  tell("DOS aliases may change: cannot keep them in " + file_.string() + " (" + what + ")",
       "DOS aliases may change: cannot keep them");
  ::setenv(kAliasNoticeVariable, "1", 1);
}

void AliasStore::tell(const std::string& text, const std::string& brief) {
  if (listener_ != nullptr) listener_->notice(text, brief);
  else std::fprintf(stderr, "%s\n", text.c_str());
}

// A short log is left for the next writer (see kLeftLogPages), and so is one written
// without its syncs, which no checkpoint of this connection may take in; an empty one goes
// with the last program to close the store.
void AliasStore::close() {
  if (db_ != nullptr) {
    int64_t log = logBytes();
    if ((log > 0 && log <= kLeftLogBytes) || !logSynced_)
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  for (auto* statement : {&select_, &upsert_, &delete_, &selectSubfolders_, &upsertSubfolders_,
                          &deleteSubfolders_, &lacksSubfolders_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

// The row's aliases are read straight into the kept bytes: as a column value SQLite would
// first make its own copy of a crowded folder's list. The statement, still open, holds the
// read that the row was found in. Reset at once after, so that no read stays open to hold
// back the store's checkpoints.
std::optional<KeptAliases> AliasStore::select(sqlite3_stmt* statement, const std::string& folder) {
  sqlite3_bind_blob(statement, 1, folder.data(), static_cast<int>(folder.size()), SQLITE_STATIC);
  int result = sqlite3_step(statement);
  KeptAliases kept;
  if (result == SQLITE_ROW) {
    std::vector<char> bytes(static_cast<size_t>(sqlite3_column_int(statement, 1)));
    sqlite3_blob* blob = nullptr;
    result = sqlite3_blob_open(db_, "main", "folder_aliases", "aliases",
                               sqlite3_column_int64(statement, 0), 0, &blob);
    if (result == SQLITE_OK && !bytes.empty())
      result = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(bytes.size()), 0);
    sqlite3_blob_close(blob);
    if (result == SQLITE_OK) {
      result = SQLITE_ROW;
      kept.entries = decode(std::move(bytes));
    }
  }
  sqlite3_reset(statement);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    if (recovered(result)) return KeptAliases{};  // a new store keeps nothing
    return std::nullopt;
  }
  return kept;
}

std::optional<bool> AliasStore::exists(sqlite3_stmt* statement, const std::string& folder) {
  sqlite3_bind_blob(statement, 1, folder.data(), static_cast<int>(folder.size()), SQLITE_STATIC);
  int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    if (recovered(result)) return false;
    return std::nullopt;
  }
  return result == SQLITE_ROW;
}

// Both rows of the folder, or neither when it keeps no alias.
bool AliasStore::store(const std::string& folder, const DosNamePairs& aliases,
                       const Pick& mayBeSubfolder) {
  DosNamePairs subfolders;
  for (const auto& given : aliases) {
    if (!mayBeSubfolder || mayBeSubfolder(given)) subfolders.push_back(given);
  }
  if (!put(upsert_, delete_, folder, aliases)) return false;
  if (aliases.empty()) return put(upsertSubfolders_, deleteSubfolders_, folder, {});
  return put(upsertSubfolders_, nullptr, folder, subfolders);
}

// No `erase` keeps a row even with no pairs: it says the folder has none of that kind.
bool AliasStore::put(sqlite3_stmt* upsert, sqlite3_stmt* erase, const std::string& folder,
                     const DosNamePairs& aliases) {
  sqlite3_stmt* statement = aliases.empty() && erase ? erase : upsert;
  const auto& bytes = aliases.text();
  sqlite3_bind_blob(statement, 1, folder.data(), static_cast<int>(folder.size()), SQLITE_STATIC);
  if (statement == upsert && bytes.empty()) {
    sqlite3_bind_zeroblob(statement, 2, 0);  // a NULL would break NOT NULL
  } else if (statement == upsert) {
    // The pairs are written into the row in place below: bound whole, they would first be
    // copied into a record of their full size, megabytes for a crowded folder.
    sqlite3_bind_zeroblob(statement, 2, static_cast<int>(bytes.size()));
  }
  int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (result == SQLITE_DONE && statement == upsert && !bytes.empty()) {
    const char* table = upsert == upsertSubfolders_ ? "subfolder_aliases" : "folder_aliases";
    sqlite3_blob* blob = nullptr;
    result = sqlite3_blob_open(db_, "main", table, "aliases", sqlite3_last_insert_rowid(db_), 1,
                               &blob);
    if (result == SQLITE_OK)
      result = sqlite3_blob_write(blob, bytes.data(), static_cast<int>(bytes.size()), 0);
    int closed = sqlite3_blob_close(blob);
    if (result == SQLITE_OK) result = closed == SQLITE_OK ? SQLITE_DONE : closed;
  }
  if (result == SQLITE_DONE) return true;
  if (!recovered(result, true)) stopWriting(sqlite3_errstr(result));
  return false;
}

}  // namespace zem
