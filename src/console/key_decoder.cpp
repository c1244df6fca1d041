// Key decoding: the escape sequences of the common terminals, UTF-8 text, control keys.
#include "console/key_decoder.h"

#include <array>
#include <string>

#include "console/cp437.h"

namespace zem {

namespace {

struct KeySequence {
  std::string_view bytes;
  Key key;
};

constexpr std::array<KeySequence, 27> kSequences = {{
    {"\x1b[A", keys::Up},      // xterm, VTE, tmux, Linux console: normal cursor mode
    {"\x1b[B", keys::Down},
    {"\x1b[C", keys::Right},
    {"\x1b[D", keys::Left},
    {"\x1bOA", keys::Up},      // application cursor mode
    {"\x1bOB", keys::Down},
    {"\x1bOC", keys::Right},
    {"\x1bOD", keys::Left},
    {"\x1b[H", keys::Home},    // xterm, VTE
    {"\x1b[F", keys::End},
    {"\x1bOH", keys::Home},    // xterm application mode
    {"\x1bOF", keys::End},
    {"\x1b[1~", keys::Home},   // tmux, screen, Linux console
    {"\x1b[4~", keys::End},
    {"\x1b[7~", keys::Home},   // rxvt
    {"\x1b[8~", keys::End},
    {"\x1b[5~", keys::PgUp},   // everyone
    {"\x1b[6~", keys::PgDn},
    {"\x1b[E", Key::none()},   // keypad 5: nothing
    {"\x1b[G", Key::none()},   // keypad 5 on the Linux console
    {"\x1bOP", keys::F1},      // xterm, VTE, tmux
    {"\x1b[11~", keys::F1},    // rxvt
    {"\x1b[[A", keys::F1},     // F1 to F5 on the Linux console, which break CSI rules
    {"\x1b[[B", Key::none()},
    {"\x1b[[C", Key::none()},
    {"\x1b[[D", Key::none()},
    {"\x1b[[E", Key::none()},
}};

constexpr uint8_t kEsc = 0x1b;
constexpr std::size_t kLongestSequence = 32;  // beyond this a CSI is garbage

KeyDecode complete(Key key, std::size_t length) {
  return {KeyDecode::Match::Complete, key, length};
}

KeyDecode partial() { return {KeyDecode::Match::Partial, Key::none(), 0}; }

// The table: a full match, or the input being the start of an entry.
KeyDecode matchTable(std::string_view bytes) {
  bool prefix = false;
  for (const KeySequence& entry : kSequences) {
    if (bytes.substr(0, entry.bytes.size()) == entry.bytes) {
      return complete(entry.key, entry.bytes.size());
    }
    if (entry.bytes.substr(0, bytes.size()) == bytes) prefix = true;
  }
  return prefix ? partial() : KeyDecode{};
}

// CSI with modifiers ("ESC [ 1 ; 5 A" is Ctrl+Up): the key without them.
KeyDecode withoutModifiers(std::string_view sequence) {
  const std::size_t semicolon = sequence.find(';');
  if (semicolon == std::string_view::npos) return {};
  std::string plain(sequence.substr(0, semicolon));
  if (plain == "\x1b[1") plain = "\x1b[";
  plain += sequence.back();
  const KeyDecode base = matchTable(plain);
  return base.match == KeyDecode::Match::Complete ? complete(base.key, sequence.size())
                                                  : KeyDecode{};
}

std::size_t utf8Length(uint8_t lead) {
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  return 0;  // a stray continuation byte or an invalid lead
}

// Typed text beyond ASCII: the code page 437 character of the same glyph, if any.
KeyDecode decodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  const std::size_t length = utf8Length(lead);
  if (length == 0) return complete(Key::none(), 1);
  char32_t glyph = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return partial();
    const auto next = static_cast<uint8_t>(bytes[i]);
    if ((next & 0xc0) != 0x80) return complete(Key::none(), i);
    glyph = (glyph << 6) | (next & 0x3f);
  }
  const auto code = unicodeToCp437(glyph);
  return complete(code && *code >= 0x80 ? Key::plain(*code) : Key::none(), length);
}

// A key that does not begin with Esc.
KeyDecode decodeWithoutEscape(std::string_view bytes) {
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first == '\r' || first == '\n') return complete(keys::Enter, 1);
  if (first == 0x7f || first == 0x08) return complete(keys::Backspace, 1);
  if (first >= 0x80) return decodeUtf8(bytes);
  return complete(Key::plain(first), 1);
}

// Alt with a key: Esc and the key's bytes at once, one chord that means nothing here.
// Esc before Esc is the Escape key itself, followed by whatever the second one starts.
KeyDecode altChord(std::string_view bytes) {
  if (static_cast<uint8_t>(bytes[1]) == kEsc) return complete(keys::Esc, 1);
  const KeyDecode chorded = decodeWithoutEscape(bytes.substr(1));
  if (chorded.match == KeyDecode::Match::Partial) return partial();
  return complete(Key::none(), 1 + chorded.length);
}

// Any other control sequence is read to its end and swallowed, so none of its bytes
// arrive as keys of their own.
KeyDecode swallowSequence(std::string_view bytes) {
  if (bytes.size() < 2) return partial();
  if (bytes[1] == 'O') return bytes.size() < 3 ? partial() : complete(Key::none(), 3);
  if (bytes[1] != '[') return altChord(bytes);
  for (std::size_t at = 2; at < bytes.size() && at < kLongestSequence; ++at) {
    const auto c = static_cast<uint8_t>(bytes[at]);
    if (c >= 0x40 && c <= 0x7e) {
      const KeyDecode known = withoutModifiers(bytes.substr(0, at + 1));
      return known.match == KeyDecode::Match::Complete ? known : complete(Key::none(), at + 1);
    }
    if (c < 0x20 || c > 0x7e) return complete(Key::none(), at);  // broken off
  }
  return bytes.size() >= kLongestSequence ? complete(Key::none(), bytes.size()) : partial();
}

KeyDecode decodeEscape(std::string_view bytes) {
  const KeyDecode known = matchTable(bytes);
  if (known.match != KeyDecode::Match::None) return known;
  return swallowSequence(bytes);
}

}  // namespace

KeyDecode decodeKey(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (static_cast<uint8_t>(bytes[0]) == kEsc) return decodeEscape(bytes);
  return decodeWithoutEscape(bytes);
}

KeyDecode decodeTimedOut(std::string_view bytes) {
  const KeyDecode decoded = decodeKey(bytes);
  if (decoded.match != KeyDecode::Match::Partial) return decoded;
  if (static_cast<uint8_t>(bytes[0]) == kEsc) return complete(keys::Esc, 1);
  return complete(Key::none(), bytes.size());
}

}  // namespace zem
