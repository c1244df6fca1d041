// Key decoding on the byte sequences real terminals send.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem {
namespace {

using Match = KeyDecode::Match;

// Decodes a whole input the way the terminal backend does, timing out at its end.
std::vector<Key> decodeAll(std::string bytes) {
  // Each turn takes one decode off the front. For input that is not empty, both decoders report a
  // length of at least 1, so the erase moves on and the loop ends.
  std::vector<Key> keys;
  while (!bytes.empty()) {
    KeyDecode decoded = decodeKey(bytes);
    // The whole input is already here, so Partial means that the bytes ran out: a remaining 0x1b
    // becomes Esc with length 1.
    if (decoded.match == Match::Partial) decoded = decodeTimedOut(bytes);
    if (!decoded.key.isNone()) keys.push_back(decoded.key);
    bytes.erase(0, decoded.length);
  }
  return keys;
}

TEST(KeyDecoder, TerminalSequences) {
  struct Case {
    const char* terminal;
    std::string bytes;
    Key key;
  };
  // Ctrl+Up is not in the decoder's table: its bytes are read up to the final A, the modifier is
  // cut and ESC [ A is looked up, but the length still counts all 6 bytes. For the accented e,
  // 0xc3 0xa9 gives (3 << 6) | 0x29 = 0xe9, which code page 437 holds at 0x82.
  const Case cases[] = {
      {"xterm up", "\x1b[A", keys::Up},
      {"xterm down", "\x1b[B", keys::Down},
      {"xterm right", "\x1b[C", keys::Right},
      {"xterm left", "\x1b[D", keys::Left},
      {"application up", "\x1bOA", keys::Up},
      {"application left", "\x1bOD", keys::Left},
      {"xterm home", "\x1b[H", keys::Home},
      {"xterm end", "\x1b[F", keys::End},
      {"application home", "\x1bOH", keys::Home},
      {"application end", "\x1bOF", keys::End},
      {"tmux home", "\x1b[1~", keys::Home},
      {"tmux end", "\x1b[4~", keys::End},
      {"rxvt home", "\x1b[7~", keys::Home},
      {"rxvt end", "\x1b[8~", keys::End},
      {"page up", "\x1b[5~", keys::PgUp},
      {"page down", "\x1b[6~", keys::PgDn},
      {"ctrl up", "\x1b[1;5A", keys::Up},
      {"shift end", "\x1b[1;2F", keys::End},
      {"ctrl page down", "\x1b[6;5~", keys::PgDn},
      {"enter as CR", "\r", keys::Enter},
      {"enter as LF", "\n", keys::Enter},
      {"backspace as DEL", "\x7f", keys::Backspace},
      {"backspace as BS", "\x08", keys::Backspace},
      {"tab", "\t", keys::Tab},
      {"letter", "o", Key::plain('o')},
      {"latin small e acute", "\xc3\xa9", Key::plain(0x82)},
      {"pound sign", "\xc2\xa3", Key::plain(0x9c)},
  };
  for (const Case& c : cases) {
    const KeyDecode decoded = decodeKey(c.bytes);
    EXPECT_EQ(decoded.match, Match::Complete) << c.terminal;
    EXPECT_EQ(decoded.key, c.key) << c.terminal;
    // A shorter length would leave tail bytes to be decoded as keys of their own.
    EXPECT_EQ(decoded.length, c.bytes.size()) << c.terminal;
  }
}

TEST(KeyDecoder, PartialSequencesWait) {
  // ESC [ [ waits because longer table entries start with it; the general CSI rule would take the
  // second [ as a final byte. ESC [ 1 ; 5 starts no entry and waits for its final byte.
  for (const std::string bytes : {"\x1b", "\x1b[", "\x1bO", "\x1b[1", "\x1b[1;5", "\x1b[[",
                                  "\x1b[6", "\xc3", "\xe2\x96", "\x1b\xc3"}) {
    EXPECT_EQ(decodeKey(bytes).match, Match::Partial) << bytes.size();
  }
}

TEST(KeyDecoder, StreamsOfKeys) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
  };
  // Two literals are split before the letter a because \x would take it as another hex digit. In
  // the cut-off case 0x03 cannot belong to a CSI, so the three bytes before it are dropped and it
  // is decoded afresh.
  const Case cases[] = {
      {"lone Esc after the wait", "\x1b", {keys::Esc}},
      {"Alt+letter is one chord that means nothing", "\x1bq" "\x1bN", {}},
      {"Alt with an accented letter", "\x1b\xc3\xa9" "a", {Key::plain('a')}},
      {"Alt+Enter", "\x1b\r", {}},
      {"Esc before Esc is the Escape key", "\x1b\x1b", {keys::Esc, keys::Esc}},
      {"two arrows in one read", "\x1b[A\x1b[B", {keys::Up, keys::Down}},
      {"Esc then an arrow", "\x1b\x1b[D", {keys::Esc, keys::Left}},
      {"insert and delete are swallowed", "\x1b[2~x\x1b[3~", {Key::plain('x')}},
      {"F1 in its three forms", "\x1bOP\x1b[11~\x1b[[A", {keys::F1, keys::F1, keys::F1}},
      {"other function keys are swallowed", "\x1bOQ\x1b[15~\x1b[[B\x1b[[E", {}},
      {"keypad 5", "\x1b[E\x1b[G", {}},
      {"cut-off sequence then text", "\x1b[1\x03", {Key::plain(3)}},
      {"glyph without a cp437 code", "\xe2\x82\xac" "a", {Key::plain('a')}},
      {"invalid UTF-8", "\xff\x80z", {Key::plain('z')}},
      {"typed word", "mods\r", {Key::plain('m'), Key::plain('o'), Key::plain('d'),
                                Key::plain('s'), keys::Enter}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.what;
}

}  // namespace
}  // namespace zem
