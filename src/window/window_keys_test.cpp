// Keys pressed in the window reach the program as a terminal's bytes, which the
// programs' own key decoder reads as the PC keys meant.
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/key_decoder.h"
#include "window/vterm_screen.h"

namespace zem::window {
namespace {

// Presses keys on a VtermScreen, collects its output in a string and compares that with the bytes
// expected of a terminal. Where a row names a decoded key, the same bytes also go through
// decodeKey, so the sending and reading sides are checked against each other. Empty bytes stand
// for a press that must send nothing, because its character comes as text or the window keeps the
// key.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  std::string bytes;
  std::optional<Key> decoded;  // what the programs read, where they take the key
};

// A new screen for each press keeps modes from leaking between cases. `before` is program output,
// fed ahead of the key to set the modes it must honour.
std::string sentFor(SDL_Keycode key, Uint16 modifiers, const char* before = "") {
  VtermScreen screen(50);
  std::string sent;
  screen.onOutput([&](std::string_view bytes) { sent += bytes; });
  screen.feed(before);
  pressKey(screen, key, modifiers);
  return sent;
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, SendsATerminalsBytes) {
  const KeyCase& c = GetParam();
  const std::string sent = sentFor(c.key, c.modifiers);
  EXPECT_EQ(sent, c.bytes);
  // nullopt checks the bytes alone. Key::none() asks for more: the decoder must consume the whole
  // sequence and yield that value.
  if (c.decoded) {
    const KeyDecode decoded = decodeKey(sent);
    EXPECT_EQ(decoded.match, KeyDecode::Match::Complete);
    EXPECT_EQ(decoded.length, sent.size());
    EXPECT_EQ(decoded.key, *c.decoded);
  }
}

// Modified cursor keys carry 1 plus the modifier bits, with Ctrl as 4, so Ctrl+Up has a 5.
// Ctrl+Space needs std::string(1, '\0'), as a plain literal would end at the zero and mean that
// nothing was sent. AltGr is given as right Alt together with KMOD_MODE and must not count as Alt.
INSTANTIATE_TEST_SUITE_P(
    Window, KeyTable,
    ::testing::Values(
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, "\r", keys::Enter},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, "\r", keys::Enter},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, "\t", keys::Tab},
        KeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, "\x1b[Z", std::nullopt},
        KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, "\x7f", keys::Backspace},
        KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, "\x1b", std::nullopt},
        KeyCase{"Up", SDLK_UP, KMOD_NONE, "\x1b[A", keys::Up},
        KeyCase{"Down", SDLK_DOWN, KMOD_NONE, "\x1b[B", keys::Down},
        KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, "\x1b[C", keys::Right},
        KeyCase{"Left", SDLK_LEFT, KMOD_NONE, "\x1b[D", keys::Left},
        KeyCase{"CtrlUp", SDLK_UP, KMOD_LCTRL, "\x1b[1;5A", keys::Up},
        KeyCase{"Home", SDLK_HOME, KMOD_NONE, "\x1b[H", keys::Home},
        KeyCase{"End", SDLK_END, KMOD_NONE, "\x1b[F", keys::End},
        KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, "\x1b[5~", keys::PgUp},
        KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, "\x1b[6~", keys::PgDn},
        KeyCase{"Ins", SDLK_INSERT, KMOD_NONE, "\x1b[2~", std::nullopt},
        KeyCase{"Del", SDLK_DELETE, KMOD_NONE, "\x1b[3~", std::nullopt},
        KeyCase{"F1", SDLK_F1, KMOD_NONE, "\x1bOP", keys::F1},
        KeyCase{"F5", SDLK_F5, KMOD_NONE, "\x1b[15~", std::nullopt},
        KeyCase{"F12", SDLK_F12, KMOD_NONE, "\x1b[24~", std::nullopt},
        KeyCase{"KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, "\x1b[A", keys::Up},
        KeyCase{"KeypadPgDnWithoutNumLock", SDLK_KP_3, KMOD_NONE, "\x1b[6~", keys::PgDn},
        KeyCase{"KeypadDigitIsText", SDLK_KP_8, KMOD_NUM, "", std::nullopt},
        KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, "\x01", Key::plain(1)},
        KeyCase{"CtrlShiftZ", SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, "\x1a", Key::plain(0x1a)},
        KeyCase{"CtrlM", SDLK_m, KMOD_LCTRL, "\r", keys::Enter},
        KeyCase{"CtrlSpace", SDLK_SPACE, KMOD_LCTRL, std::string(1, '\0'), std::nullopt},
        KeyCase{"CtrlAltA", SDLK_a, KMOD_LCTRL | KMOD_LALT, "\x1b\x01", Key::none()},
        KeyCase{"AltX", SDLK_x, KMOD_LALT, "\x1bx", Key::none()},
        KeyCase{"AltShiftX", SDLK_x, KMOD_LALT | KMOD_LSHIFT, "\x1bX", Key::none()},
        KeyCase{"AltEnterIsTheWindows", SDLK_RETURN, KMOD_LALT, "", std::nullopt},
        KeyCase{"LetterIsText", SDLK_a, KMOD_LSHIFT, "", std::nullopt},
        KeyCase{"AltGrLetterIsText", SDLK_q, KMOD_RALT | KMOD_MODE, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowKeys, CursorKeysFollowTheProgramsMode) {
  EXPECT_EQ(sentFor(SDLK_UP, KMOD_NONE, "\x1b[?1h"), "\x1bOA");
  // Application cursor keys are switched on and off again, so Left is back to the Esc [ form; left
  // on, as for Up above, the form is Esc O.
  EXPECT_EQ(sentFor(SDLK_LEFT, KMOD_NONE, "\x1b[?1h\x1b[?1l"), "\x1b[D");
}

TEST(WindowKeys, TextArrivesAsUtf8UnlessAChordIsHeld) {
  struct TextCase {
    const char* text;
    Uint16 modifiers;
    std::string bytes;
  };
  // Shift and AltGr only help to type a character, so the text passes. With Alt or Ctrl it is held
  // back, as pressKey sends the chord. The third case covers characters of two and three bytes,
  // which are decoded to code points and encoded again on their way out.
  for (const TextCase& c : {TextCase{"ab", KMOD_NONE, "ab"}, TextCase{"A", KMOD_LSHIFT, "A"},
                            TextCase{"\xc3\xa9\xe2\x82\xac", KMOD_NONE, "\xc3\xa9\xe2\x82\xac"},
                            TextCase{"@", KMOD_RALT | KMOD_MODE, "@"},
                            TextCase{"x", KMOD_LALT, ""}, TextCase{"c", KMOD_LCTRL, ""}}) {
    VtermScreen screen(50);
    std::string sent;
    screen.onOutput([&](std::string_view bytes) { sent += bytes; });
    typeText(screen, c.text, c.modifiers);
    EXPECT_EQ(sent, c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace zem::window
