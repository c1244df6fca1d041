// Lookups on the neutral song description.
#include "demo/song.h"

#include <algorithm>

namespace zem::demo {

// A position outside the rows or cells yields a default Cell, so writers can ask for full
// fixed-size patterns.
Cell Pattern::at(int row, int channel) const {
  if (row < 0 || row >= rowCount()) return {};
  const auto& cells = rows[static_cast<size_t>(row)];
  if (channel < 0 || channel >= static_cast<int>(cells.size())) return {};
  return cells[static_cast<size_t>(channel)];
}

// Order {0, 5} with two patterns gives 6; patterns the order skips count too.
int Song::storedPatterns() const {
  int highest = -1;
  for (int number : order) highest = std::max(highest, number);
  return std::max(highest + 1, static_cast<int>(patterns.size()));
}

}  // namespace zem::demo
