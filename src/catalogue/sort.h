// The two list orders, by file name or by song title, and the Shell sort that keeps
// them. The exact exchange sequence of the sort decides where equal keys end up; each
// of its passes is done as a stable sort of each gap chain, which gives that same order.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "state/tag_list.h"

namespace zem {

enum class SortKey { FileName, SongTitle };

// sortOrder 1 sorts by title, anything else by name.
SortKey sortKeyFor(const PlayerSettings& settings);

// Negative, 0 or positive. Only a..z are upper-cased; bytes compare unsigned; a prefix
// sorts first.
int compareSortKeys(std::string_view a, std::string_view b);

// Sorts entries 1..count in place; whole entries move.
void sortCatalogue(Catalogue& catalogue, SortKey key);
// The same, and every tag moves with its entry, keeping its number: a tag names a file
// the user chose, not a place in the list.
void sortCatalogue(Catalogue& catalogue, SortKey key, TagList& tags);

// The S key: flips sortOrder, sorts and blanks the list area (rows 4..43, columns
// 3..47). The caller then draws the page; the selection stays on its place, the tags go
// with their entries.
void toggleSortOrder(Catalogue& catalogue, PlayerSettings& settings, TagList& tags,
                     Console& console);

}  // namespace zem
