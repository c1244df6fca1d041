/*
 * Composes the text of the marker rows for the channel list and the name list. Channels need only
 * arithmetic on the window; names need a walk over all lines, since one line may hold two names, a
 * message line or a heading. That walk sorts the counts into above, shown and below, and the text
 * is put together from them.
 */
#include "player/list_markers.h"

#include <algorithm>

namespace zem {
namespace {

const std::string kUp = "   \x1e ";    // ▲
const std::string kDown = "   \x1f ";  // ▼

std::string rangeText(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// "3 names", "1 name, 4 message lines".
std::string countText(int names, int messageLines) {
  std::string text;
  if (names) text = std::to_string(names) + (names == 1 ? " name" : " names");
  if (messageLines)
    text += (text.empty() ? "" : ", ") + std::to_string(messageLines) + " message line" + (messageLines == 1 ? "" : "s");
  return text;
}

struct OffScreen {
  int namesAbove = 0, namesBelow = 0;
  int messageAbove = 0, messageBelow = 0;
  int firstShown = 0, lastShown = 0;  // numbers of the names on screen, from 1; 0 for none
};

OffScreen countOffScreen(const std::vector<NameLine>& lines, int top, int visible) {
  OffScreen off;
  for (int at = 0; at < static_cast<int>(lines.size()); ++at) {
    const NameLine& line = lines[static_cast<size_t>(at)];
    const int names = (line.left >= 0) + (line.right >= 0);
    // A heading is not counted, so the totals match the message's own lines.
    const int messages = line.isMessage() && !line.heading ? 1 : 0;
    if (at < top) {
      off.namesAbove += names;
      off.messageAbove += messages;
    } else if (at >= top + visible) {
      off.namesBelow += names;
      off.messageBelow += messages;
    } else if (names > 0) {
      if (off.firstShown == 0) off.firstShown = line.left + 1;
      // The highest number need not be on the last row, so the maximum is kept; a missing right
      // name is negative and cannot win.
      off.lastShown = std::max({off.lastShown, line.left + 1, line.right + 1});
    }
  }
  return off;
}

}  // namespace

std::string channelMarker(int top, int visible, int channels, bool pagedByNames) {
  // With top 4 and one row visible, last is 5: the range reads "5" and, of 64 channels, 59 are
  // below.
  const int last = std::min(top + visible, channels);
  std::string text = " Channels " + rangeText(top + 1, last) + " of " + std::to_string(channels);
  if (top > 0) text += kUp + std::to_string(top) + " above";
  if (last < channels) text += kDown + std::to_string(channels - last) + " below";
  return text + (pagedByNames ? "   \x18\x19 scroll" : "   PgUp PgDn \x18\x19 scroll");
}

std::string nameMarker(const std::vector<NameLine>& lines, int top, int visible, int names) {
  const OffScreen off = countOffScreen(lines, top, visible);
  std::string text = off.firstShown ? " Names " + rangeText(off.firstShown, off.lastShown) + " of " + std::to_string(names)
                                    : " Song message";
  // Tests the counts, not top: with only a heading above, countText would be empty and leave a
  // bare "above".
  if (off.namesAbove + off.messageAbove) text += kUp + countText(off.namesAbove, off.messageAbove) + " above";
  if (off.namesBelow + off.messageBelow) text += kDown + countText(off.namesBelow, off.messageBelow) + " below";
  return text + "   PgUp PgDn";
}

}  // namespace zem
