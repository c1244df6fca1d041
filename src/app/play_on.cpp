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
  if (tags.empty()) {
    for (int16_t k = selected; k >= 1 && k <= catalogue.count(); ++k) add(k);
    return songs;
  }
  const int from = tags.tagPosition(selected);
  for (int position = 1; position <= tags.size(); ++position) {
    const int16_t entry = tags.element(position);
    if (from != 0 ? position >= from : entry > selected) add(entry);
  }
  return songs;
}

}  // namespace zem
