// The swap state file VORIREVA.$$2: the catalogue saved just before a swap-out and
// restored by the next run instead of reading the directory. CR LF lines: the path, the
// archive flag, a reserved empty line, then name, size and quoted title per entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "state/shell_state.h"

namespace zem {

inline constexpr std::string_view kStateFileName = "VORIREVA.$$2";
// Removes the state file with any other VORIREVA.$$ file beside it.
inline constexpr std::string_view kStateFileRemoval = "DEL VORIREVA.$$?";

// The file's bytes. A double quote inside a title would end the quoted item early, so
// it is written as an apostrophe; every other title is written exactly as stored.
std::string formatStateFile(const Catalogue& catalogue);
// Replaces VORIREVA.$$2 in the current directory with formatStateFile.
bool writeStateFile(const Catalogue& catalogue, FileSystem& files);

// Nothing unless the bytes hold a whole catalogue in the writer's form: a path ending in
// a backslash, -1 or 0, at least one and at most kMaxCatalogueEntries complete entries,
// number lines that are numbers and titles of 24 bytes.
std::optional<Catalogue> parseStateFile(std::string_view bytes);

enum class StateFileChoice {
  ReadDirectory,   // no state file, or an archive is open
  Restore,         // a state file left by a swap-out
  DiscardAndRead,  // a stale state file under -ns: removed, the directory is read
};
StateFileChoice stateFileChoice(const Catalogue& catalogue, const ShellState& state,
                                FileSystem& files);

// Shows "Swapping in...", reads the file, removes it, and replaces the catalogue's path,
// archive flag and entries with what it held. A broken file is removed as well, leaves
// the catalogue untouched and gives false: the caller reads the directory instead.
bool restoreFromStateFile(Catalogue& catalogue, FileSystem& files, CommandRunner& commands,
                          Console& console);

void discardStateFile(CommandRunner& commands);

}  // namespace zem
