// The line a cut list gives its last row to: which of its lines show, how many are above
// and below, and the keys that move it.
#pragma once

#include <string>
#include <vector>

#include "player/name_list.h"

namespace zem {

// `top` is the first channel shown, from 0; with `pagedByNames` PgUp and PgDn page the
// names, so only the arrows move the channels.
std::string channelMarker(int top, int visible, int channels, bool pagedByNames);

// What is off screen, in names and in lines of the song message.
std::string nameMarker(const std::vector<NameLine>& lines, int top, int visible, int names);

}  // namespace zem
