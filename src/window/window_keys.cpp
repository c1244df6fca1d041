// SDL keys to terminal keys; see window_keys.h.
#include "window/window_keys.h"

#include <array>

#include "window/vterm_screen.h"

namespace zem::window {

namespace {

// Turns an SDL key press or SDL's typed text into calls on a VtermScreen. For a press,
// terminalKeyFor drops the fullscreen chord first, then looks for a named key, and leaves
// printable keys held with Ctrl or Alt to chord. Other printable keys yield nothing there: their
// characters come through typeText, which in turn refuses text while Ctrl or Alt is held, so one
// stroke is not sent twice.
struct NamedKey {
  SDL_Keycode sdl;
  VTermKey vterm;
};

constexpr std::array<NamedKey, 16> kNamedKeys = {{
    {SDLK_RETURN, VTERM_KEY_ENTER},   {SDLK_KP_ENTER, VTERM_KEY_ENTER},
    {SDLK_TAB, VTERM_KEY_TAB},        {SDLK_BACKSPACE, VTERM_KEY_BACKSPACE},
    {SDLK_ESCAPE, VTERM_KEY_ESCAPE},  {SDLK_UP, VTERM_KEY_UP},
    {SDLK_DOWN, VTERM_KEY_DOWN},      {SDLK_LEFT, VTERM_KEY_LEFT},
    {SDLK_RIGHT, VTERM_KEY_RIGHT},    {SDLK_INSERT, VTERM_KEY_INS},
    {SDLK_DELETE, VTERM_KEY_DEL},     {SDLK_HOME, VTERM_KEY_HOME},
    {SDLK_END, VTERM_KEY_END},        {SDLK_PAGEUP, VTERM_KEY_PAGEUP},
    {SDLK_PAGEDOWN, VTERM_KEY_PAGEDOWN},
    {SDLK_KP_BACKSPACE, VTERM_KEY_BACKSPACE},
}};

// The keypad without Num Lock: its second labels, as the PC keyboard gives them.
constexpr std::array<NamedKey, 10> kKeypadKeys = {{
    {SDLK_KP_8, VTERM_KEY_UP},      {SDLK_KP_2, VTERM_KEY_DOWN},
    {SDLK_KP_4, VTERM_KEY_LEFT},    {SDLK_KP_6, VTERM_KEY_RIGHT},
    {SDLK_KP_7, VTERM_KEY_HOME},    {SDLK_KP_1, VTERM_KEY_END},
    {SDLK_KP_9, VTERM_KEY_PAGEUP},  {SDLK_KP_3, VTERM_KEY_PAGEDOWN},
    {SDLK_KP_0, VTERM_KEY_INS},     {SDLK_KP_PERIOD, VTERM_KEY_DEL},
}};

constexpr int kFunctionKeys = 12;

// AltGr types characters: it counts as no modifier.
bool altHeld(Uint16 modifiers) { return (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE); }
bool ctrlHeld(Uint16 modifiers) { return modifiers & KMOD_CTRL; }

VTermModifier vtermModifiers(Uint16 modifiers) {
  int held = VTERM_MOD_NONE;
  if (modifiers & KMOD_SHIFT) held |= VTERM_MOD_SHIFT;
  if (altHeld(modifiers)) held |= VTERM_MOD_ALT;
  if (ctrlHeld(modifiers)) held |= VTERM_MOD_CTRL;
  return VTermModifier(held);
}

std::optional<VTermKey> namedKey(SDL_Keycode key, Uint16 modifiers) {
  for (const NamedKey& named : kNamedKeys)
    if (named.sdl == key) return named.vterm;
  // With Num Lock on, the keypad digits find no match and yield nothing, as SDL delivers them as
  // text.
  if (!(modifiers & KMOD_NUM))
    for (const NamedKey& named : kKeypadKeys)
      if (named.sdl == key) return named.vterm;
  // SDL's codes for F1 to F12 are consecutive: F5 is SDLK_F1 + 4 and becomes
  // VTERM_KEY_FUNCTION(5).
  if (key >= SDLK_F1 && key < SDLK_F1 + kFunctionKeys)
    return VTermKey(VTERM_KEY_FUNCTION(1 + (key - SDLK_F1)));
  return std::nullopt;
}

// Ctrl with a letter (or one of @ [ \ ] ^ _ and Space) is the control code a terminal
// sends for it, whatever Shift does.
std::optional<uint32_t> controlCode(SDL_Keycode key) {
  // The low five bits are the control code: 'a', 0x61, becomes 0x01 and '[', 0x5b, becomes 0x1b.
  // Space becomes 0, a valid code, so callers must test the optional and not its value.
  if ((key >= 'a' && key <= 'z') || key == ' ' || key == '@' || (key >= '[' && key <= '_'))
    return uint32_t(key) & 0x1f;
  return std::nullopt;
}

// A printable key with Ctrl or Alt: the control code, else the character (upper-cased by
// Shift for a letter) with the modifiers.
std::optional<TerminalKey> chord(SDL_Keycode key, Uint16 modifiers) {
  if (key < ' ' || key > '~' || !(altHeld(modifiers) || ctrlHeld(modifiers))) return std::nullopt;
  const VTermModifier alt = altHeld(modifiers) ? VTERM_MOD_ALT : VTERM_MOD_NONE;
  if (ctrlHeld(modifiers)) {
    // Ctrl is already part of the code, so only Alt goes along: Ctrl+Alt+A is character 1 with
    // Alt.
    if (const auto code = controlCode(key)) return TerminalKey{VTERM_KEY_NONE, *code, alt};
    return TerminalKey{VTERM_KEY_NONE, uint32_t(key), vtermModifiers(modifiers)};
  }
  // SDL's key code ignores Shift, so a letter is raised here. Other keys keep their code, as their
  // shifted character depends on the keyboard layout.
  const bool upper = key >= 'a' && key <= 'z' && (modifiers & KMOD_SHIFT);
  return TerminalKey{VTERM_KEY_NONE, upper ? uint32_t(key - 'a' + 'A') : uint32_t(key), alt};
}

// Code points of UTF-8 text; SDL hands over valid UTF-8.
template <typename Each>
void forEachCodePoint(const char* text, Each each) {
  for (const auto* byte = reinterpret_cast<const unsigned char*>(text); *byte;) {
    // The lead byte gives the length, and 0x7f >> length strips its marker bits: 0xc3 0xa9 has
    // length 2 and becomes 3 << 6 | 0x29, which is 0xe9.
    const int length = *byte < 0x80 ? 1 : *byte < 0xe0 ? 2 : *byte < 0xf0 ? 3 : 4;
    uint32_t point = length == 1 ? *byte : *byte & (0x7f >> length);
    ++byte;
    // Stopping at a byte that is no continuation keeps a cut-off character from running past the
    // terminating zero.
    for (int i = 1; i < length && (*byte & 0xc0) == 0x80; ++i, ++byte) point = (point << 6) | (*byte & 0x3f);
    each(point);
  }
}

}  // namespace

bool togglesFullscreen(SDL_Keycode key, Uint16 modifiers) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && altHeld(modifiers);
}

std::optional<TerminalKey> terminalKeyFor(SDL_Keycode key, Uint16 modifiers) {
  if (togglesFullscreen(key, modifiers)) return std::nullopt;
  if (const auto named = namedKey(key, modifiers))
    return TerminalKey{*named, 0, vtermModifiers(modifiers)};
  return chord(key, modifiers);
}

bool textTaken(Uint16 modifiers) { return !altHeld(modifiers) && !ctrlHeld(modifiers); }

void pressKey(VtermScreen& screen, SDL_Keycode key, Uint16 modifiers) {
  const auto pressed = terminalKeyFor(key, modifiers);
  if (!pressed) return;
  if (pressed->key != VTERM_KEY_NONE) {
    screen.pressKey(pressed->key, pressed->modifiers);
  } else {
    screen.typeCharacter(pressed->character, pressed->modifiers);
  }
}

void typeText(VtermScreen& screen, const char* text, Uint16 modifiers) {
  if (!textTaken(modifiers)) return;
  // Shift has already shaped the character, so no modifier is passed on.
  forEachCodePoint(text, [&](uint32_t point) { screen.typeCharacter(point, VTERM_MOD_NONE); });
}

}  // namespace zem::window
