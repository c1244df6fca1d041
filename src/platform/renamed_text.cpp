/*
 * Both public calls scan pending_ from the left in take, which replaces names, copies the rest and
 * keeps an undecided end between calls.
 */
#include "platform/renamed_text.h"

namespace zem {

std::string RenamedText::pass(std::string_view more) {
  pending_.append(more);
  return take(false);
}

std::string RenamedText::rest() { return take(true); }

std::string RenamedText::take(bool all) {
  std::string out;
  size_t at = 0;
  while (at < pending_.size()) {
    const size_t left = pending_.size() - at;
    bool renamed = false, mayStartOne = false;
    for (const auto& [from, to] : renames_) {
      if (pending_.compare(at, from.size(), from) == 0) {
        out += to;
        at += from.size();
        renamed = true;
        break;
      }
      // With "staged.zip" to replace, "[sta" hands on "[" and stops at "sta", which equals the
      // first 3 characters of the name.
      mayStartOne = mayStartOne ||
                    (left < from.size() && from.compare(0, left, pending_, at, left) == 0);
    }
    if (renamed) continue;
    if (mayStartOne && !all) break;
    out += pending_[at++];
  }
  pending_.erase(0, at);
  return out;
}

}  // namespace zem
