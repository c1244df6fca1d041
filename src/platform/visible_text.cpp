#include "platform/visible_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace zem {

namespace {

bool passesAsIs(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t';
}

// The length of the well-formed UTF-8 character at the start of `text`, 0 when it is
// none, -1 when `text` ends before it could tell. Overlong forms and surrogates are
// none: a terminal might read them as controls.
int characterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  for (int k = 1; k < length; ++k) {
    if (static_cast<size_t>(k) >= text.size()) return -1;
    const auto byte = static_cast<unsigned char>(text[k]);
    if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return 0;
  }
  // U+0080..U+009F, the C1 controls, are well-formed but act as controls.
  if (lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) return 0;
  return length;
}

}  // namespace

std::string VisibleText::pass(std::string_view more) {
  pending_.append(more);
  return take(false);
}

std::string VisibleText::rest() { return take(true); }

std::string VisibleText::take(bool all) {
  std::string out;
  size_t at = 0;
  while (at < pending_.size()) {
    const auto byte = static_cast<unsigned char>(pending_[at]);
    if (passesAsIs(byte)) {
      out += pending_[at++];
      continue;
    }
    int length = byte >= 0x80 ? characterLength(std::string_view(pending_).substr(at)) : 0;
    if (length < 0 && !all) break;
    if (length > 0) {
      out.append(pending_, at, static_cast<size_t>(length));
      at += static_cast<size_t>(length);
    } else {
      out += cp437ToUtf8(byte);
      ++at;
    }
  }
  pending_.erase(0, at);
  return out;
}

}  // namespace zem
