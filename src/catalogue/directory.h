// Which directory the shell shows: the start directory, the one typed after N, the
// existence test through the command interpreter, the song-file filter and the counting
// scan that gives a fresh catalogue its entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "platform/process_id.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

enum class StartOutcome { Scan, EndProgram };

// Empty: the current directory, untested. Otherwise the normalised text must exist;
// when it does not, "Error: Directory not found." is written at the cursor and the
// caller ends the program.
StartOutcome chooseStartDirectory(const std::string& startDirectory, Catalogue& catalogue,
                                  FileSystem& files, CommandRunner& commands,
                                  Console& console);

// "Error: Directory not found." and a line end at the cursor, for a start directory that
// cannot be shown; the caller ends the program.
void reportMissingStartDirectory(Console& console);

// The N key: the directory typed, normalised and upper-cased, once it is found; nothing
// when the reply was empty or named no directory ("Directory not found." until a key).
// The reply may also be a host path (FileSystem::hostFolderAsDos); the directory is then
// its folder's DOS path. Changing the path is the caller's: an open archive is closed
// first, so that its extraction folder never stays behind.
// Tab in the reply completes a folder name; Up and Down in an empty reply bring back the
// folders of `recent` (newest first).
std::optional<std::string> askNewDirectory(FileSystem& files, CommandRunner& commands,
                                           Console& console,
                                           const std::vector<std::string>& recent = {});

// A leading backslash unless it starts "X:" or "\"; a trailing backslash.
std::string normaliseDirectory(std::string_view directory);

// True when at least one file matches dir followed by *.*, or else when dir is a folder
// (one without files counts too). The file test uses a scratch file of the current
// directory that is the process's own, HI and the process id in six hex digits (HI0004D2),
// and removes it again, so two shells starting at once never remove each other's; when
// an entry of that name is there already, a free name with an extension .1 .. .99
// instead, so nothing of the user's is ever asked about or removed.
bool directoryExists(const std::string& dir, FileSystem& files, CommandRunner& commands,
                     uint32_t processId = currentProcessId());

// The last three characters (or the whole shorter name) occur in the run-together
// extension text, case as given.
bool hasOlderSongTail(std::string_view name);

// hasOlderSongTail, or the whole extension is one of the later formats' (any case).
bool isSongFileName(std::string_view name);

// Counts the accepted files of currentPath (at most kMaxCatalogueEntries, at least 1),
// leaves that many empty entries, puts the selection on entry 1 and empties the tags.
void scanDirectory(Catalogue& catalogue, ShellState& state, TagList& tags, FileSystem& files);

}  // namespace zem
