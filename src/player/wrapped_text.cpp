/*
 * Breaks text at blanks into lines of at most `width` bytes, leaving longer words whole; empty
 * text gives one empty line.
 */
#include "player/wrapped_text.h"

#include <algorithm>

namespace zem {

std::string wrapWords(std::string_view text, size_t width) {
  std::string out;
  do {
    // A blank at index `width` still counts: "ab cd" at width 2 breaks after "ab".
    size_t cut = text.size() <= width ? std::string_view::npos : text.rfind(' ', width);
    if (cut == 0) cut = std::string_view::npos;  // only blanks would go before the break
    if (cut == std::string_view::npos && text.size() > width) cut = text.find(' ', width);
    std::string_view line = text.substr(0, cut);
    out.append(line.substr(0, line.find_last_not_of(' ') + 1)).push_back('\n');
    text.remove_prefix(line.size());
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
  } while (!text.empty());
  return out;
}

}  // namespace zem
