/*
 * Copies entry numbers from the tags or the catalogue into a new list, both through one playable
 * test.
 */
#include "app/play_on.h"

#include "files/archive_view.h"

namespace zem {
namespace {

bool playable(const CatalogueEntry& entry) {
  return entry.sizeKb != 0 && !isArchiveName(entry.fileName);
}

}  // namespace

TagList playOnSongs(const Catalogue& catalogue, const TagList& tags, int16_t selected) {
  TagList songs;
  auto add = [&](int16_t entry) {
    if (playable(catalogue.entry(entry))) songs.append(entry);
  };
  const int from = tags.tagPosition(selected);
  if (from == 0) {
    // With 32767 entries, ++k wraps to a negative number after the last one, and only k >= 1 then
    // ends the loop.
    for (int16_t k = selected; k >= 1 && k <= catalogue.count(); ++k) add(k);
    return songs;
  }
  for (int position = from; position <= tags.size(); ++position) add(tags.element(position));
  return songs;
}

}  // namespace zem
