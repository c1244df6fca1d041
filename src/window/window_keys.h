// Keys pressed in the window as the keys of a terminal: SDL's key codes and modifiers
// turned into libvterm's keys, whose bytes then honour the modes the program set.
// Printable text arrives separately, as SDL's text input.
#pragma once

#include <SDL_keyboard.h>
#include <vterm_keycodes.h>

#include <cstdint>
#include <optional>

namespace zem::window {

class VtermScreen;

struct TerminalKey {
  VTermKey key = VTERM_KEY_NONE;  // NONE: `character` with modifiers
  uint32_t character = 0;
  VTermModifier modifiers = VTERM_MOD_NONE;
};

// Alt+Enter, which the window keeps for itself.
bool togglesFullscreen(SDL_Keycode key, Uint16 modifiers);

// The terminal key of a key press; nothing for a key that arrives as text instead, or
// that a terminal does not send.
std::optional<TerminalKey> terminalKeyFor(SDL_Keycode key, Uint16 modifiers);

// Whether text typed with these modifiers held is sent: not while Ctrl or Alt is held,
// as those chords are sent as keys.
bool textTaken(Uint16 modifiers);

// The key press or the typed text (UTF-8) to the program, through `screen`.
void pressKey(VtermScreen& screen, SDL_Keycode key, Uint16 modifiers);
void typeText(VtermScreen& screen, const char* text, Uint16 modifiers);

}  // namespace zem::window
