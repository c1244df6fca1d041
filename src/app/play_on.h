// What P plays: a folder from the selected song on, as an album, or the tagged songs from
// the selected one on. Archives and files under 1 KB are no songs to play.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "state/tag_list.h"

namespace zem {

// The entries to play, in their order. Without tags: the selected entry and every one
// after it in the list. With tags: from the selected entry's tag on, in tag order; when
// the selected entry has no tag, the tagged entries below it, in tag order.
TagList playOnSongs(const Catalogue& catalogue, const TagList& tags, int16_t selected);

}  // namespace zem
