// Fuzz target: the swap state file reader over any bytes. What it accepts is a whole
// catalogue that the writer gives back unchanged when it is saved and read again.
#include <string>
#include <string_view>

#include "catalogue/state_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zem;
using fuzz::check;

bool sameCatalogue(const Catalogue& a, const Catalogue& b) {
  if (a.currentPath != b.currentPath || a.archiveMode != b.archiveMode) return false;
  if (a.entries.size() != b.entries.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    const CatalogueEntry& x = a.entries[i];
    const CatalogueEntry& y = b.entries[i];
    if (x.fileName != y.fileName || x.songTitle != y.songTitle || x.sizeKb != y.sizeKb) {
      return false;
    }
  }
  return true;
}

void checkWhole(const Catalogue& catalogue) {
  check(!catalogue.currentPath.empty() && catalogue.currentPath.back() == '\\',
        "the restored path ends in a backslash");
  check(catalogue.count() >= 1 && catalogue.entries.size() <= kMaxCatalogueEntries,
        "a restored catalogue holds 1 to 32767 entries");
  for (const auto& entry : catalogue.entries) {
    check(entry.songTitle.size() == 24, "every restored title is 24 bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto catalogue = parseStateFile(bytes);
  if (!catalogue) return 0;
  checkWhole(*catalogue);
  const auto again = parseStateFile(formatStateFile(*catalogue));
  check(again.has_value(), "a saved catalogue reads back");
  check(sameCatalogue(*catalogue, *again), "a saved catalogue reads back unchanged");
  return 0;
}
