// The signals around a taken-over terminal. Handlers only do what is safe in a signal:
// INT, TERM, HUP and QUIT write the prepared restore bytes, put the saved terminal modes
// back and exit with 128 + signal; crash signals do the same and re-raise with the
// default action; TSTP gives the terminal back, stops, and on continuing takes it again
// and asks the key loop for a redraw; a resize only wakes the key loop. The key loop is
// woken through a pipe.
#pragma once

#include <termios.h>

#include <string_view>

namespace zem::terminal_signals {

// Handlers on; `saved` is what the terminal on `input` is given back as, `raw` what it
// is set to again after a stop.
void install(int input, int output, const termios& saved, const termios& raw);
// Handlers off, the ones found at install() back.
void uninstall();

// Whether a signal must restore the terminal (false while an outside program has it).
void setActive(bool active);
// What a signal writes to the terminal before leaving: cursor, colours, cursor shown.
void setRestoreBytes(std::string_view bytes);
// While an outside program runs, Ctrl+C and Ctrl+\ are its business, not the shell's.
void setInterruptsIgnored(bool ignored);
// A program that ends on a hang-up by itself: HUP then only notes it and wakes the key
// loop, and the program ends on its main path.
void setHangUpsDeferred(bool deferred);
// A HUP came while hang-ups were deferred.
bool hungUp();

// What woke the key loop since it last looked.
struct Events {
  bool resized = false;
  bool continued = false;  // back from a stop: the terminal was someone else's
  bool any() const { return resized || continued; }
};

// Readable after a resize or a continue; takeEvents() empties it.
int eventFd();
Events takeEvents();

}  // namespace zem::terminal_signals
