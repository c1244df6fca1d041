// The alias store's tables, and the file SQLite makes of them with nothing kept yet: a new
// store is written from that file's bytes at once instead of being made through SQLite
// statement by statement, which took a first run most of a millisecond.
#pragma once

#include <string>

namespace zem {

inline constexpr const char* kAliasStoreTables =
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

// A store in WAL mode holding kAliasStoreTables and no row: what SQLite 3.40 writes when
// they are made in one transaction without a journal and the file is then switched to WAL
// (as the store was made before). A change to the tables is a change to these bytes: the
// tests compare the two.
std::string emptyAliasStoreFile();

}  // namespace zem
