// What P plays: a folder from the selected song on, as an album, or the tagged songs from
// the selected one on. Archives and files under 1 KB are no songs to play.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "state/tag_list.h"

namespace zem {

// The entries to play, in their order. On a tagged entry: the tagged entries from its tag
// on, in tag order. Otherwise: the selected entry and every one after it in the list.
TagList playOnSongs(const Catalogue& catalogue, const TagList& tags, int16_t selected);

}  // namespace zem
