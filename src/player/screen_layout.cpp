// The share of the rows each list gets. A list that fits in half the body keeps all its
// lines and the other list takes the rest; when neither does, they halve the body.
#include "player/screen_layout.h"

#include <algorithm>
#include <utility>

namespace zem {
namespace {

std::pair<int, int> share(int body, int channels, int names) {
  if (channels + names <= body) return {channels, names};
  if (names == 0) return {body, 0};
  if (channels == 0) return {0, body};
  const int half = body / 2;
  if (channels <= half) return {channels, body - channels};
  if (names <= body - half) return {body - names, names};
  return {half, body - half};
}

}  // namespace

int ListArea::visible() const { return cut ? std::max(rows - 1, 0) : rows; }

int ListArea::markerRow() const { return cut && rows > 0 ? top + rows - 1 : 0; }

ScreenLayout layoutScreen(int rows, int channelLines, int nameLines, bool withMessage) {
  ScreenLayout layout;
  layout.rows = rows;
  layout.keysRow = rows;
  layout.messageRow = withMessage ? rows - 1 : 0;
  const int body = std::max(layout.bodyBottom() - layout.bodyTop() + 1, 0);
  const auto [channels, names] = share(body, channelLines, nameLines);
  // A blank row between the lists when there is one to spare.
  const int gap = channels > 0 && names > 0 && channels + names < body ? 1 : 0;
  layout.channels = {channels > 0 ? layout.bodyTop() : 0, channels, channels < channelLines};
  layout.names = {names > 0 ? layout.bodyTop() + channels + gap : 0, names, names < nameLines};
  return layout;
}

}  // namespace zem
