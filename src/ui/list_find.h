// The / key: the bar goes to the next entry whose title or file name holds a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "state/shell_state.h"
#include "ui/browser_view.h"

namespace zem {

// The first entry after `from` whose title or name holds `text` in any case, going round
// past the last entry to the first and ending on `from` itself; nothing when none does.
std::optional<int16_t> findEntry(const Catalogue& catalogue, int16_t from, std::string_view text);

// Asks "Find: " in the message area; an empty reply looks for `lastText` again. A miss
// says so in the message area and leaves the bar. Page when the bar moved to another page.
ListNext findInList(Console& console, const Catalogue& catalogue, ShellState& state,
                    std::string& lastText);

}  // namespace zem
