// The two list orders, by file name or by song title, and the Shell sort that keeps
// them. The exact exchange sequence of the sort decides where equal keys end up; each
// of its passes is done as a stable sort of each gap chain, which gives that same order.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "config/player_settings.h"
#include "console/console.h"

namespace zem {

enum class SortKey { FileName, SongTitle };

// sortOrder 1 sorts by title, anything else by name.
SortKey sortKeyFor(const PlayerSettings& settings);

// Negative, 0 or positive. Only a..z are upper-cased; bytes compare unsigned; a prefix
// sorts first.
int compareSortKeys(std::string_view a, std::string_view b);

// Sorts entries 1..count in place; whole entries move.
void sortCatalogue(Catalogue& catalogue, SortKey key);

// The S key: flips sortOrder, sorts and blanks the list area (rows 4..43, columns
// 3..47). The caller then draws the page; selection and tags stay as they are.
void toggleSortOrder(Catalogue& catalogue, PlayerSettings& settings, Console& console);

}  // namespace zem
