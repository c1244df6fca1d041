// The shared alias table in SQLite: opening it, reading a folder's row, changing it under
// the write lock, and giving up with one notice.
#include "platform/alias_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zem {
namespace {

namespace fs = std::filesystem;

// Long enough for any other process's change of a folder, short enough not to hang.
constexpr int kBusyTimeoutMs = 10000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS folder_aliases("
    "path BLOB PRIMARY KEY, "   // the folder's canonical host path
    "aliases BLOB NOT NULL);"   // host name NUL alias NUL ..., by host name
    "CREATE TABLE IF NOT EXISTS subfolder_aliases("
    "path BLOB PRIMARY KEY, "   // as above; a row wherever folder_aliases has one
    "aliases BLOB NOT NULL);"   // the pairs that may name subfolders, alike
    // A folder's aliases changed by a program of an earlier version, which knows nothing
    // of the second row, must not leave that row behind: every change drops it, and this
    // version writes it again after its own change.
    "CREATE TRIGGER IF NOT EXISTS folder_aliases_added AFTER INSERT ON folder_aliases "
    "BEGIN DELETE FROM subfolder_aliases WHERE path = NEW.path; END;"
    "CREATE TRIGGER IF NOT EXISTS folder_aliases_changed AFTER UPDATE ON folder_aliases "
    "BEGIN DELETE FROM subfolder_aliases WHERE path = OLD.path OR path = NEW.path; END;"
    "CREATE TRIGGER IF NOT EXISTS folder_aliases_removed AFTER DELETE ON folder_aliases "
    "BEGIN DELETE FROM subfolder_aliases WHERE path = OLD.path; END";

// A row that does not read back as pairs sorted by host name counts as none.
DosNamePairs decode(std::vector<char> bytes) {
  return DosNamePairs::fromText(std::move(bytes)).value_or(DosNamePairs());
}

// A new store is made whole beside its place and linked in, unless another process was
// first: switching a file that others have open to WAL would fail them.
bool createStore(const fs::path& file, std::string& error) {
  std::error_code ignored;  // a folder that cannot be made shows in the open below
  fs::create_directories(file.parent_path(), ignored);
  auto made = file.string() + ".new" + std::to_string(::getpid());
  sqlite3* db = nullptr;
  bool ready = sqlite3_open_v2(made.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr) == SQLITE_OK &&
               sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ready) error = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  if (ready && ::link(made.c_str(), file.c_str()) != 0 && errno != EEXIST) {
    error = std::strerror(errno);
    ready = false;
  }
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
    : file_(file.value_or(fs::path())), wanted_(file.has_value()) {}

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
    fail(sqlite3_errstr(result));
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
  if (!open() || !execute("BEGIN IMMEDIATE")) return false;
  auto now = select(select_, folder);
  if (!now) return false;
  auto next = decide(*now);
  if (next && !store(folder, *next, mayBeSubfolder)) return false;
  return execute("COMMIT");
}

bool AliasStore::open() {
  if (db_ != nullptr) return true;
  if (!usable()) return false;
  if (file_.empty()) {
    fail("there is no home folder");
    return false;
  }
  if (std::string error; !fs::exists(file_) && !createStore(file_, error)) {
    fail(error);
    return false;
  }
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    fail(db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    fail("it is read-only");
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A folder's row is read once per reading; a large page cache would only keep a large
  // folder's aliases twice in memory.
  if (!execute("PRAGMA synchronous=NORMAL") || !execute("PRAGMA cache_size=-256")) return false;
  // A store made by an earlier version lacks the second table.
  if (!execute(kSchema)) return false;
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
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) {
      fail(sqlite3_errmsg(db_));
      return false;
    }
  }
  return true;
}

void AliasStore::fail(const std::string& what) {
  failed_ = true;
  close();  // an open transaction is rolled back
  if (std::getenv(kAliasNoticeVariable) != nullptr) return;
  std::fprintf(stderr, "DOS aliases may change: cannot keep them in %s (%s)\n", file_.c_str(),
               what.c_str());
  ::setenv(kAliasNoticeVariable, "1", 1);
}

void AliasStore::close() {
  for (auto* statement : {&select_, &upsert_, &delete_, &selectSubfolders_, &upsertSubfolders_,
                          &deleteSubfolders_, &lacksSubfolders_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

bool AliasStore::execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  fail(sqlite3_errmsg(db_));
  return false;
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
    fail(sqlite3_errstr(result));
    return std::nullopt;
  }
  return kept;
}

std::optional<bool> AliasStore::exists(sqlite3_stmt* statement, const std::string& folder) {
  sqlite3_bind_blob(statement, 1, folder.data(), static_cast<int>(folder.size()), SQLITE_STATIC);
  int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    fail(sqlite3_errstr(result));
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
    sqlite3_bind_blob(statement, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  }
  int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (result == SQLITE_DONE) return true;
  fail(sqlite3_errstr(result));
  return false;
}

}  // namespace zem
