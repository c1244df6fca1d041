// The window program in one piece, drivable from a test: a command on a pseudo-terminal,
// its output read into the terminal screen, the screen painted and shown in the window,
// the window's keys sent to the command, and the window's closing as a hang-up.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "window/pty_child.h"
#include "window/sdl_window.h"
#include "window/vterm_screen.h"
#include "window/window_picture.h"

namespace zem::window {

struct SessionOptions {
  PtyCommand command;  // its rows are the screen's first
  std::string title = "ZEM Shell";
  std::string fontFolder = "/usr/share/consolefonts";
  int hangUpGraceMs = 2000;  // how long a hung-up command gets to save and end
};

class WindowSession {
 public:
  // Nothing, with `error` set, when the fonts, the window or the pty are missing.
  static std::unique_ptr<WindowSession> start(SessionOptions options, std::string& error);
  ~WindowSession();

  // One round: waits up to `waitMs` for the command's output, reads it, handles the
  // window's events, shows what changed. False once the command has ended or the
  // window was closed.
  bool pump(int waitMs);
  void handle(const SDL_Event& event);

  // Hangs the command up as a closed terminal does and reaps it; its exit status.
  int close();

  bool running() const { return !status_; }
  std::optional<int> exitStatus() const { return status_; }
  pid_t commandPid() const { return pid_; }

  const VtermScreen& screen() const { return screen_; }
  const WindowPicture& picture() const { return picture_; }
  SdlWindow& window() { return *window_; }

 private:
  WindowSession(SessionOptions options, WindowPicture picture, std::unique_ptr<SdlWindow> window,
                PtyChild child);
  void readOutput(int waitMs);
  void showChanges();
  void noteEnd();

  SessionOptions options_;
  VtermScreen screen_;
  WindowPicture picture_;
  std::unique_ptr<SdlWindow> window_;
  std::optional<PtyChild> child_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace zem::window
