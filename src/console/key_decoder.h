// Turns the bytes a terminal sends for key presses into PC keys. Known escape
// sequences are a table; each decode is complete, partial (wait for more bytes; a lone
// Esc that times out is the Escape key) or, for bytes that start no sequence, a plain key.
// Esc and a key arriving at once are Alt with that key: one chord that means nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/key.h"

namespace zem {

struct KeyDecode {
  enum class Match { None, Partial, Complete };
  Match match = Match::None;  // None only for empty input
  Key key;                    // none for a complete sequence that means nothing here
  std::size_t length = 0;     // bytes used by a complete match
};

KeyDecode decodeKey(std::string_view bytes);

// What a partial input means once no more bytes follow in time: a leading Esc is the
// Escape key; a cut UTF-8 character is dropped.
KeyDecode decodeTimedOut(std::string_view bytes);

}  // namespace zem
