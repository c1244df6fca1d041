// Tagging from the file list: the Space, T and U keys and the tag-number margin
// (columns 3 to 5) of the current page.
#pragma once

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

// Space: tags or untags the selected entry and moves the selection down when it can.
// Does nothing on an entry of size 0.
void toggleSelectedTag(Console& console, const Catalogue& catalogue, TagList& tags,
                       ShellState& state);
// T: every entry with a size, in catalogue order.
void tagAllEntries(Console& console, const Catalogue& catalogue, TagList& tags,
                   const ShellState& state);
// U
void untagAllEntries(Console& console, const Catalogue& catalogue, TagList& tags,
                     const ShellState& state);

void showTagNumbers(Console& console, const Catalogue& catalogue, const TagList& tags,
                    const ShellState& state);

}  // namespace zem
