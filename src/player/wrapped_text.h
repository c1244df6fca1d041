// Messages for an 80-column terminal: a line too long for it is broken between words, as
// the terminal itself would break it in the middle of one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zem {

inline constexpr size_t kTerminalColumns = 80;

// `text` as lines of at most `width` characters, each ending in a line feed, broken at
// blanks (the blanks at a break are dropped). A word longer than `width` stays whole on
// a line of its own.
std::string wrapWords(std::string_view text, size_t width = kTerminalColumns);

}  // namespace zem
