// What a console backend does: present the cell grid somewhere and deliver keys.
// The Console owns the model; a backend never changes it.
#pragma once

#include <functional>
#include <string_view>

#include "console/key.h"
#include "console/screen_grid.h"

namespace zem {

// Why a backend asks the program to end from wherever it reads keys.
enum class EndRequest {
  Quit,    // Esc where no screen takes keys: at the notice that the terminal is too small
  HangUp,  // the terminal is gone (SIGHUP, or its input ended)
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Text written before the shell takes the screen over (start-up messages): shown as a
  // plain stream at the terminal's own cursor, with no escape sequences. `text` is code
  // page 437 bytes; a line end is "\n".
  virtual void streamText(std::string_view text) = 0;

  // Show the grid. The first call takes the screen over; later calls send only changes.
  virtual void present(const ScreenGrid& grid) = 0;

  // The next key, or none at once.
  virtual Key pollKey() = 0;
  // Blocks until a key arrives.
  virtual Key waitKey() = 0;

  virtual void beep() = 0;

  // The window title, where the backend has one; the first one is given back when the
  // program ends.
  virtual void setTitle(std::string_view /*title*/) {}

  // An outside program is about to use the terminal: show the grid, put the real cursor
  // where the console's cursor is, give the terminal back in its original modes.
  virtual void suspend(const ScreenGrid& grid) = 0;
  // The outside program has ended: take the terminal again; the next present() draws all.
  virtual void resume() = 0;

  // While suspended: `prompt` under what the outside program wrote, then one key, with
  // the program's output left standing. False when the backend shows no such output (the
  // console then writes the prompt into the grid and waits for a key itself).
  virtual bool holdProgramOutput(std::string_view /*prompt*/) { return false; }

  // The program ends: give the terminal back as it was, leaving the last screen on it.
  virtual void shutdown(const ScreenGrid& grid) = 0;

  // The program is about to end so that it can be started again later (a swap-out): a
  // scripted backend keeps its place for the next run.
  virtual void keepPlaceForRestart() {}

  // The Console's live grid, or null once the Console is gone. A backend that must act
  // when the program ends without the Console's destructor (std::exit) reads it then.
  virtual void attach(const ScreenGrid* /*grid*/) {}

  // Told once, from a key read, when the program is asked to end; it is expected not to
  // return (it throws to where the program ends as a quit does). Without one a hang-up
  // ends the program at once, and a backend drops the keys it has no screen for.
  virtual void setEndRequestHandler(std::function<void(EndRequest)> /*handler*/) {}
};

}  // namespace zem
