// The console shown in a real terminal. It touches the terminal lazily: until the first
// present() only streamText writes to it, so start-up messages leave it as it was. Taking
// over means raw mode and a hidden cursor, but no alternate screen, so the last screen
// stays after the program ends. Giving back is symmetric (modes, cursor, colours and the
// size the terminal had at the start) and also happens at exit(), on INT, TERM, HUP and
// QUIT (then exit 128 + signal), on crash signals (then re-raised) and while the program
// is stopped (TSTP, Ctrl+Z); a continue after a stop takes the terminal again and redraws.
// A program with an end request handler hears of a hang-up (HUP, or the input ending) at
// its next key read instead, and ends on its own path.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/console_backend.h"
#include "console/terminal_renderer.h"
#include "console/terminal_setup.h"
#include "console/terminal_signals.h"

namespace zem {

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend(int input, int output, TerminalSetup setup = {});
  ~TerminalBackend() override;

  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void streamText(std::string_view text) override;
  void present(const ScreenGrid& grid) override;
  Key pollKey() override;
  Key waitKey() override;
  void beep() override;
  // OSC 2, with the terminal's own title pushed on its title stack first and popped when
  // the terminal is given back (for an outside program, at the end, on a signal).
  void setTitle(std::string_view title) override;
  void suspend(const ScreenGrid& grid) override;
  void resume() override;
  bool holdProgramOutput(std::string_view prompt) override;
  void shutdown(const ScreenGrid& grid) override;
  // A swap-out: the terminal keeps the size the player is given, and the run started
  // again after the player learns the user's size from kTerminalSizeVariable.
  void keepPlaceForRestart() override;
  void attach(const ScreenGrid* grid) override { live_ = grid; }
  void setEndRequestHandler(std::function<void(EndRequest)> handler) override;

  // Gives the terminal back with the last grid shown; for the exit hook.
  void giveBack();

 private:
  enum class Input { Bytes, Timeout, Woken, Closed };

  void takeOver();
  void enterRawMode();
  void leaveRawMode();
  void send(std::string_view bytes) const;
  void draw(const ScreenGrid& grid);
  std::optional<TerminalSize> currentSize() const;
  void askForRows(int rows);
  void waitForResize();
  bool largeEnough(int rows) const;
  void showTooSmallNotice(int rows);
  void handleEvents(terminal_signals::Events events);
  Input readInput(int timeoutMs);
  Key nextKey(bool block);
  void takeKeysAtNotice();
  void requestEnd(EndRequest why);
  [[noreturn]] void endForHangUp();
  void noteRestorePoint(const ScreenGrid& grid);
  bool sizeToGiveBack() const;
  bool giveSizeBack();
  void showLastScreen(const ScreenGrid& grid);
  void sendTitle();
  void giveTitleBack();

  int in_;
  int out_;
  termios saved_{};
  bool haveSaved_ = false;
  bool raw_ = false;
  bool takenOver_ = false;
  bool suspended_ = false;
  bool gaveBack_ = false;
  bool tooSmall_ = false;
  bool restarting_ = false;
  int askedRows_ = 0;
  std::optional<TerminalSize> startSize_;
  bool askedSize_ = false;  // a size was asked for, in this run or before a swap-out
  TerminalRenderer renderer_;
  ScreenGrid wanted_;  // the grid last given to present()
  const ScreenGrid* live_ = nullptr;
  std::string input_;  // bytes read but not yet decoded
  std::optional<std::string> title_;
  bool titlePushed_ = false;  // the terminal holds its own title on its stack
  std::function<void(EndRequest)> endRequest_;
};

}  // namespace zem
