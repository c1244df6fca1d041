// The file list: a page of 40 catalogue entries on screen rows 4 to 43, the bar on the
// selected entry's name, and the six keys that move the selection and the page.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/key.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

inline constexpr int kPageRows = 40;
inline constexpr int kFirstListRow = 4;  // screen row of page row 1

// Where the key loop goes on after a list step.
enum class ListNext { KeyLoop, Page };

// Draws the entries of the page that holds the selection, then the tag numbers.
void drawPage(Console& console, const Catalogue& catalogue, const TagList& tags,
              ShellState& state);

// A selection beyond the last entry (after a delete) moves to it; Page when it did.
ListNext clampSelection(const Catalogue& catalogue, ShellState& state);

void showBar(Console& console, const ShellState& state);
// Rewrites the name white on black over the bar's cells.
void removeBar(Console& console, const Catalogue& catalogue, const ShellState& state);

// Shows the bar, waits for a key, removes the bar; the key is kept in lastKey too.
Key readListKey(Console& console, const Catalogue& catalogue, ShellState& state);

bool isNavigationKey(Key key);
// Up, Down, PgUp, PgDn, Home or End; Page when the page must be drawn again.
ListNext navigate(Console& console, Key key, const Catalogue& catalogue, ShellState& state);


// lastKey's form of a key: a letter as given, an extended key as NUL + scan code.
std::string keyText(Key key);

}  // namespace zem
