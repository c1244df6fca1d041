// Copy, delete and rename from the file list: the questions and prompts in the message
// area, and the one command line each step hands to the launch. Delete and rename bring
// the catalogue up to date at once; a copy never changes it.
#pragma once

#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "files/tagged_run.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

// What a file key asks of the list: nothing (back to the key loop), or a command line
// to launch.
using FileCommand = std::optional<std::string>;

struct FileCommandContext {
  Console& console;
  Catalogue& catalogue;
  TagList& tags;
  ShellState& state;
  std::optional<TaggedRun>& run;
};

// C: the selected file, or every tagged file after a Y.
FileCommand copyFiles(FileCommandContext context);
// D: every tagged file after a Y, else the selected file after its own Y.
FileCommand deleteFiles(FileCommandContext context);
// R: the selected file under a name typed as it is; the list is sorted again.
FileCommand renameFile(FileCommandContext context, const PlayerSettings& settings);

// After each command: the next file of a tagged run, or the end of the run, which
// empties the tags.
FileCommand continueTaggedRun(FileCommandContext context);

// Takes entry k out; later entries and their tags move up one place. The tag of entry
// k goes too, except inside a delete run, whose end empties the tags anyway.
void removeEntry(Catalogue& catalogue, TagList& tags, int16_t k, bool inDeleteRun);

}  // namespace zem
