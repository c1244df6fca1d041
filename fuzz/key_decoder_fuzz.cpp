// Fuzz target: the terminal key decoder over any byte stream, consumed the way the
// terminal backend does. Every decode makes progress, a partial one only waits on a short
// input, and the keys that come out are ones a PC keyboard has.
#include <algorithm>
#include <array>
#include <string_view>

#include "console/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zem;
using fuzz::check;
using Match = KeyDecode::Match;

// Longer than any sequence the decoder waits for.
constexpr size_t kLongestWait = 32;

// The extended keys console/key.h names.
constexpr std::array<Key, 9> kExtendedKeys = {keys::F1,   keys::Home,  keys::Up,
                                              keys::PgUp, keys::Left,  keys::Right,
                                              keys::End,  keys::Down,  keys::PgDn};

void checkKey(Key key) {
  if (key.kind != Key::Kind::Extended) return;
  check(std::find(kExtendedKeys.begin(), kExtendedKeys.end(), key) != kExtendedKeys.end(),
        "an extended key is one the shell knows");
}

void checkComplete(const KeyDecode& decoded, std::string_view rest) {
  check(decoded.match == Match::Complete, "a decode is complete");
  check(decoded.length >= 1 && decoded.length <= rest.size(),
        "a complete decode uses 1 to all of the bytes");
  checkKey(decoded.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    KeyDecode decoded = decodeKey(rest);
    check(decoded.match != Match::None, "bytes always decode to something");
    if (decoded.match == Match::Partial) {
      check(rest.size() < kLongestWait, "only a short input waits for more");
      decoded = decodeTimedOut(rest);
    }
    checkComplete(decoded, rest);
    rest.remove_prefix(decoded.length);
  }
  return 0;
}
