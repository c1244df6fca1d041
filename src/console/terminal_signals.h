// The signals around a taken-over terminal. Handlers only do what is safe in a signal:
// INT, TERM and HUP write the prepared restore bytes, put the saved terminal modes back
// and exit with 128 + signal; crash signals do the same and re-raise with the default
// action; a resize only sets a flag and wakes the key loop through a pipe.
#pragma once

#include <termios.h>

#include <string_view>

namespace zem::terminal_signals {

// Handlers on; `saved` is what the terminal on `input` is given back as.
void install(int input, int output, const termios& saved);
// Handlers off, the ones found at install() back.
void uninstall();

// Whether a signal must restore the terminal (false while an outside program has it).
void setActive(bool active);
// What a signal writes to the terminal before leaving: cursor, colours, cursor shown.
void setRestoreBytes(std::string_view bytes);
// While an outside program runs, Ctrl+C and Ctrl+\ are its business, not the shell's.
void setInterruptsIgnored(bool ignored);

// Readable after a resize; takeResize() empties it and tells whether one came.
int resizeFd();
bool takeResize();

}  // namespace zem::terminal_signals
