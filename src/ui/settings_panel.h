// The settings panel with the keyboard: a bar on the sound card line or on one of the
// option lines, moved with Up, Down and Tab; Enter or Space edits the line.
#pragma once

#include "config/effect_list.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "state/shell_state.h"

namespace zem {

// Left, or Tab on the last group; "O"; Esc.
enum class PanelExit { List, DosPrompt, Quit };

// Starts on the sound card line and keeps the keyboard until one of its three ways out;
// the bar is removed before each. Every key the panel reads is kept in lastKey.
PanelExit enterPanel(Console& console, PlayerSettings& settings, const EffectList& effects,
                     ShellState& state);

}  // namespace zem
