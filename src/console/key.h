// A key press as the PC keyboard reports it: nothing, a plain character code, or an
// extended key named by its scan code. Letters arrive as typed; waitKey upper-cases them.
#pragma once

#include <cstdint>

namespace zem {

struct Key {
  enum class Kind : uint8_t { None, Plain, Extended };

  Kind kind = Kind::None;
  uint8_t code = 0;  // character code for Plain, scan code for Extended

  static constexpr Key none() { return {}; }
  static constexpr Key plain(uint8_t c) { return {Kind::Plain, c}; }
  static constexpr Key extended(uint8_t scan) { return {Kind::Extended, scan}; }

  constexpr bool isNone() const { return kind == Kind::None; }
  constexpr bool isPlain(uint8_t c) const { return kind == Kind::Plain && code == c; }
  friend constexpr bool operator==(Key, Key) = default;
};

namespace keys {
inline constexpr Key Tab = Key::plain(9);
inline constexpr Key Backspace = Key::plain(8);
inline constexpr Key Enter = Key::plain(13);
inline constexpr Key Esc = Key::plain(27);
inline constexpr Key Space = Key::plain(32);
inline constexpr Key F1 = Key::extended(59);
inline constexpr Key Home = Key::extended(71);
inline constexpr Key Up = Key::extended(72);
inline constexpr Key PgUp = Key::extended(73);
inline constexpr Key Left = Key::extended(75);
inline constexpr Key Right = Key::extended(77);
inline constexpr Key End = Key::extended(79);
inline constexpr Key Down = Key::extended(80);
inline constexpr Key PgDn = Key::extended(81);
}  // namespace keys

}  // namespace zem
