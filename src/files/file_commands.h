// Copy, delete and rename from the file list: the questions and prompts in the message
// area, and the one command line each step hands to the launch. Every name put on a
// command line stands for exactly one file, and every typed reply is one argument. A
// delete brings the catalogue up to date at once; a rename once REN has done its work,
// with the name the disk then holds; a copy never changes it.
#pragma once

#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "files/tagged_run.h"
#include "platform/file_system.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

// What a file key asks of the list: nothing (back to the key loop), or a command line
// to launch.
using FileCommand = std::optional<std::string>;

// A rename handed to the launch: the entry, and the new name as typed.
struct PendingRename {
  int16_t entry = 0;
  std::string newName;
};

struct FileCommandContext {
  Console& console;
  FileSystem& files;
  Catalogue& catalogue;
  TagList& tags;
  ShellState& state;
  std::optional<TaggedRun>& run;
  std::optional<PendingRename>& rename;
};

// C: the selected file, or every tagged file after a Y. A destination typed as a host
// path (/..., ~/...) is given as the DOS path of that folder, or refused.
FileCommand copyFiles(FileCommandContext context);
// D: every tagged file after a Y, else the selected file after its own Y.
FileCommand deleteFiles(FileCommandContext context);
// R: the selected file under a name typed as it is. A name that is no valid 8.3 DOS
// name, or that another file of the folder has, is refused before anything runs.
FileCommand renameFile(FileCommandContext context);
// After REN has returned: when it succeeded, the entry takes the name the disk now
// holds and the list is sorted again, the tags following their files. False when the
// list must be read from the disk again (REN failed, or the new name is not found).
bool finishRename(FileCommandContext context, const PlayerSettings& settings, bool succeeded);
// After each command: the next file of a tagged run, or the end of the run, which
// empties the tags.
FileCommand continueTaggedRun(FileCommandContext context);
// Takes entry k out; later entries and their tags move up one place. The tag of entry
// k goes too, except inside a delete run, whose end empties the tags anyway.
void removeEntry(Catalogue& catalogue, TagList& tags, int16_t k, bool inDeleteRun);

}  // namespace zem
