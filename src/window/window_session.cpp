// The window program's session; see window_session.h.
#include "window/window_session.h"

#include <poll.h>

#include "window/window_keys.h"

namespace zem::window {

namespace {

// The programs send exact VGA colours to a terminal that says it takes them.
const std::vector<std::string> kTerminalVariables = {"TERM=xterm-256color", "COLORTERM=truecolor"};

}  // namespace

// The command is started last, so a missing font or window leaves no process behind to hang up.
// The window's first height follows from the starting rows: 25 * 16 or 50 * 8 is 400.
std::unique_ptr<WindowSession> WindowSession::start(SessionOptions options, std::string& error) {
  auto picture = WindowPicture::load(error, options.fontFolder);
  if (!picture) return nullptr;
  const int rows = options.command.rows;
  auto window = SdlWindow::open(options.title, kCellWidth * kWindowColumns, rows * cellHeightFor(rows), error);
  if (!window) return nullptr;
  PtyCommand command = options.command;
  command.columns = kWindowColumns;
  command.environment.insert(command.environment.end(), kTerminalVariables.begin(),
                             kTerminalVariables.end());
  auto child = PtyChild::start(command, error);
  if (!child) return nullptr;
  return std::unique_ptr<WindowSession>(
      new WindowSession(std::move(options), std::move(*picture), std::move(window), std::move(*child)));
}

// screen_ reads options_ and pid_ reads child_, so the members' order of declaration matters. The
// callbacks keep `this`, so the session must stay at one address.
WindowSession::WindowSession(SessionOptions options, WindowPicture picture,
                             std::unique_ptr<SdlWindow> window, PtyChild child)
    : options_(std::move(options)),
      screen_(options_.command.rows),
      picture_(std::move(picture)),
      window_(std::move(window)),
      child_(std::move(child)),
      pid_(child_->pid()) {
  screen_.onOutput([this](std::string_view bytes) { child_->write(bytes); });
  screen_.onRowsChanged([this](int rows) { child_->resize(rows, kWindowColumns); });
  SDL_StartTextInput();
  showChanges();
}

WindowSession::~WindowSession() {
  if (running()) close();
}

// Reading or any event can end the session, so running() is asked again before each further step.
// The changes are shown even then, which puts the command's last output on the window.
bool WindowSession::pump(int waitMs) {
  if (!running()) return false;
  readOutput(waitMs);
  SDL_Event event;
  while (running() && SDL_PollEvent(&event)) handle(event);
  if (running() && child_->exitStatus()) noteEnd();
  showChanges();
  return running();
}

void WindowSession::readOutput(int waitMs) {
  pollfd ready{child_->fd(), POLLIN, 0};
  // Window events do not wake this wait, so a key press can lie unhandled for up to waitMs.
  poll(&ready, 1, waitMs);
  bool closed = false;
  screen_.feed(child_->readAvailable(closed));
  if (closed) noteEnd();
}

// The command ended by itself (or the last holder of its terminal closed it): what it
// wrote last is shown, and what it left running is hung up with it.
void WindowSession::noteEnd() {
  // Output may have arrived since the previous read, so it is fetched before the hang-up.
  bool closed = false;
  screen_.feed(child_->readAvailable(closed));
  status_ = child_->hangUp(options_.hangUpGraceMs);
}

int WindowSession::close() {
  // Several paths can lead here, such as a window close followed by SDL_QUIT. The first status is
  // kept and the command is hung up once.
  if (!status_) status_ = child_->hangUp(options_.hangUpGraceMs);
  return *status_;
}

void WindowSession::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close();
      break;
    case SDL_KEYDOWN:
      if (togglesFullscreen(event.key.keysym.sym, event.key.keysym.mod)) {
        window_->toggleFullscreen();
      } else {
        pressKey(screen_, event.key.keysym.sym, event.key.keysym.mod);
      }
      break;
    case SDL_TEXTINPUT:
      // The text of an Alt or Ctrl chord was sent with its key already.
      typeText(screen_, event.text.text, Uint16(SDL_GetModState()));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) close();
      // Neither event alters the screen's contents, so the picture is not painted again.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED)
        window_->present();
      break;
    default:
      break;
  }
}

void WindowSession::showChanges() {
  // The title comes before the damage test, whose early return would otherwise skip a title that
  // changed alone. Taking damage clears it, so a paint has to follow.
  if (const auto title = screen_.takeTitle()) window_->setTitle(*title);
  if (!screen_.takeDamage()) return;
  picture_.paint(screen_);
  window_->show(picture_.pixels(), picture_.width(), picture_.height());
}

}  // namespace zem::window
