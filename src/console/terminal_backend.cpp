// The terminal backend: raw mode, frames from the renderer, keys from the decoder.
#include "console/terminal_backend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "console/cp437.h"
#include "console/key_decoder.h"

namespace zem {

namespace {

constexpr int kColumns = ScreenGrid::kColumns;
constexpr int kLoneEscMs = 50;         // a sequence's next byte comes sooner than this
constexpr int kResizeAnswerMs = 250;   // time a terminal gets to follow a size request
constexpr const char* kGiveBack = "\x1b[0m\x1b[?25h";

// The backend the exit hook gives the terminal back for.
TerminalBackend* exitHookTarget = nullptr;

void giveBackAtExit() {
  if (exitHookTarget) exitHookTarget->giveBack();
}

// The last row that shows anything: a character, or a background other than black.
int lastRowInUse(const ScreenGrid& grid) {
  for (int row = grid.rows; row >= 1; --row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell cell = grid.at(row, column);
      if (cell.character != ' ' || (cell.attribute >> 4) != 0) return row;
    }
  }
  return 1;
}

// The rows in use (down to the cursor at least), as many of the last of them as `rows`
// holds; the cursor keeps its place among them.
ScreenGrid lastRowsInUse(const ScreenGrid& grid, int rows) {
  const int used = std::max(grid.cursorRow, lastRowInUse(grid));
  const int first = std::max(1, used - rows + 1);
  ScreenGrid fitted = grid;
  fitted.rows = used - first + 1;
  fitted.cells.assign(grid.cells.begin() + (first - 1) * kColumns,
                      grid.cells.begin() + used * kColumns);
  fitted.cursorRow = grid.cursorRow - first + 1;
  return fitted;
}

}  // namespace

TerminalBackend::TerminalBackend(int input, int output, TerminalSetup setup)
    : in_(input),
      out_(output),
      startSize_(setup.startSize),
      askedSize_(setup.startSize.has_value()),
      renderer_(setup.colours) {
  static const bool hookRegistered = std::atexit(giveBackAtExit) == 0;
  (void)hookRegistered;
  exitHookTarget = this;
  if (!startSize_) startSize_ = currentSize();
}

TerminalBackend::~TerminalBackend() {
  giveBack();
  if (exitHookTarget == this) exitHookTarget = nullptr;
}

void TerminalBackend::send(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(out_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone; nothing more to show
    bytes.remove_prefix(std::size_t(written));
  }
}

// Start-up text: glyphs as UTF-8, control bytes as they are; in raw mode a line end
// needs its carriage return spelled out.
void TerminalBackend::streamText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (code == '\n' && raw_) out += '\r';
    if (code < 0x80) {
      out += c;
    } else {
      appendUtf8(out, cp437ToUnicode(code));
    }
  }
  send(out);
}

// Signals stay on: Ctrl+C, Ctrl+\ and Ctrl+Z reach the handlers of terminal_signals.
void TerminalBackend::enterRawMode() {
  if (raw_) return;
  if (!haveSaved_) {
    if (tcgetattr(in_, &saved_) != 0) return;  // not a terminal: nothing to set
    haveSaved_ = true;
  }
  termios raw = saved_;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminal_signals::install(in_, out_, saved_, raw);
  // Active first: a signal in between restores modes that were never changed.
  terminal_signals::setActive(true);
  tcsetattr(in_, TCSADRAIN, &raw);
  raw_ = true;
}

void TerminalBackend::leaveRawMode() {
  if (!raw_) return;
  terminal_signals::setActive(false);
  tcsetattr(in_, TCSADRAIN, &saved_);
  raw_ = false;
}

void TerminalBackend::takeOver() {
  takenOver_ = true;
  enterRawMode();
  if (title_) sendTitle();
}

// Control characters of a host name would end the sequence early: they are left out.
void TerminalBackend::setTitle(std::string_view title) {
  std::string kept;
  for (char c : title)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept += c;
  title_ = std::move(kept);
  if (takenOver_ && !suspended_ && !gaveBack_) sendTitle();
}

void TerminalBackend::sendTitle() {
  std::string bytes = titlePushed_ ? "" : "\x1b[22;0t";
  titlePushed_ = true;
  send(bytes + "\x1b]2;" + *title_ + "\x07");
}

void TerminalBackend::giveTitleBack() {
  if (!titlePushed_) return;
  titlePushed_ = false;
  send("\x1b[23;0t");
}

// Whether leaving means asking the terminal for its first size again. A terminal may
// not have followed the last request yet, so that request counts as much as its size.
bool TerminalBackend::sizeToGiveBack() const {
  if (restarting_ || !askedSize_ || !startSize_) return false;
  if (askedRows_ != 0 && TerminalSize{askedRows_, kColumns} != *startSize_) return true;
  const auto now = currentSize();
  return now && *now != *startSize_;
}

// Where a signal leaves the terminal: the screen stays, the cursor goes below it, shown,
// in plain colours, and the terminal gets its first size back.
void TerminalBackend::noteRestorePoint(const ScreenGrid& grid) {
  std::string bytes = "\x1b[0m" + TerminalRenderer::cursorTo(grid.rows, 1) + "\r\n\x1b[?25h";
  if (sizeToGiveBack()) bytes += sizeRequest(*startSize_);
  if (titlePushed_) bytes += "\x1b[23;0t";
  terminal_signals::setRestoreBytes(bytes);
}

std::optional<TerminalSize> TerminalBackend::currentSize() const {
  const auto size = terminalSize(out_);
  return size ? size : terminalSize(in_);
}

bool TerminalBackend::largeEnough(int rows) const {
  const auto size = currentSize();
  if (!size) return true;  // size unknown
  return size->rows >= rows && size->columns >= kColumns;
}

void TerminalBackend::showTooSmallNotice(int rows) {
  send("\x1b[0m\x1b[H\x1b[2JPlease make the terminal at least 80 x " + std::to_string(rows));
  renderer_.invalidate();
  tooSmall_ = true;
}

// A terminal that follows a size request says so with a resize signal.
void TerminalBackend::waitForResize() {
  pollfd resized{terminal_signals::eventFd(), POLLIN, 0};
  if (resized.fd >= 0) poll(&resized, 1, kResizeAnswerMs);
  terminal_signals::takeEvents();
}

void TerminalBackend::askForRows(int rows) {
  askedRows_ = rows;
  askedSize_ = true;
  send(sizeRequest({rows, kColumns}));
  if (!largeEnough(rows)) waitForResize();
}

void TerminalBackend::draw(const ScreenGrid& grid) {
  noteRestorePoint(grid);
  if (grid.rowsChosen && !largeEnough(grid.rows)) {
    if (!tooSmall_) showTooSmallNotice(grid.rows);
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    renderer_.invalidate();
  }
  send(renderer_.frame(grid));
}

void TerminalBackend::present(const ScreenGrid& grid) {
  if (suspended_ || gaveBack_) return;
  if (!takenOver_) takeOver();
  wanted_ = grid;
  if (grid.rowsChosen && grid.rows != askedRows_) askForRows(grid.rows);
  draw(grid);
}

// A resize may have reflowed what the terminal shows, and after a stop the terminal was
// someone else's, at its first size: draw it all again, or the notice.
void TerminalBackend::handleEvents(terminal_signals::Events events) {
  if (!events.any() || !takenOver_ || suspended_ || gaveBack_) return;
  if (events.continued) askedRows_ = 0;
  renderer_.invalidate();
  tooSmall_ = false;
  if (wanted_.rowsChosen && wanted_.rows != askedRows_) askForRows(wanted_.rows);
  draw(wanted_);
}

// Bytes that came before a resize are read with it, so that keys typed at the notice
// are dropped with the notice.
TerminalBackend::Input TerminalBackend::readInput(int timeoutMs) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {terminal_signals::eventFd(), POLLIN, 0}};
  const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? Input::Timeout : Input::Closed;
  if (ready == 0) return Input::Timeout;
  const bool woken = fds[1].revents & POLLIN;
  if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
    return woken ? Input::Woken : Input::Timeout;
  }
  char buffer[256];
  const ssize_t got = read(in_, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return woken ? Input::Woken : Input::Timeout;
  if (got <= 0) return Input::Closed;
  input_.append(buffer, std::size_t(got));
  return woken ? Input::Woken : Input::Bytes;
}

void TerminalBackend::setEndRequestHandler(std::function<void(EndRequest)> handler) {
  endRequest_ = std::move(handler);
  terminal_signals::setHangUpsDeferred(bool(endRequest_));
}

// The handler is told once: whatever happens after it, a second request has no one to go to.
void TerminalBackend::requestEnd(EndRequest why) {
  auto handler = std::exchange(endRequest_, nullptr);
  terminal_signals::setHangUpsDeferred(false);
  if (handler) handler(why);
}

// The program ends as it chose to, or here; the exit hook gives back.
void TerminalBackend::endForHangUp() {
  requestEnd(EndRequest::HangUp);
  std::exit(128 + SIGHUP);
}

// While the terminal is too small for the screen, keys would act on a screen the user
// cannot see: they are dropped, but Esc still asks to quit, as it does in the list.
void TerminalBackend::takeKeysAtNotice() {
  while (!input_.empty()) {
    KeyDecode decoded = decodeKey(input_);
    if (decoded.match == KeyDecode::Match::Partial) {
      if (readInput(kLoneEscMs) == Input::Bytes) continue;
      decoded = decodeTimedOut(input_);
    }
    input_.erase(0, std::max<std::size_t>(decoded.length, 1));
    if (decoded.key == keys::Esc) requestEnd(EndRequest::Quit);
  }
}

// Only a resize that makes room for the screen lets keys count again.
Key TerminalBackend::nextKey(bool block) {
  if (!raw_) enterRawMode();
  for (;;) {
    if (terminal_signals::hungUp()) endForHangUp();
    if (tooSmall_) takeKeysAtNotice();
    handleEvents(terminal_signals::takeEvents());
    if (!input_.empty() && !tooSmall_) {
      KeyDecode decoded = decodeKey(input_);
      if (decoded.match == KeyDecode::Match::Partial) {
        const Input more = readInput(kLoneEscMs);
        // Input that ends inside a sequence is decoded as it stands, like a pause.
        if (more == Input::Bytes || more == Input::Woken) continue;
        decoded = decodeTimedOut(input_);
      }
      input_.erase(0, decoded.length);
      if (!decoded.key.isNone()) return decoded.key;
      continue;
    }
    const Input got = readInput(block ? -1 : 0);
    if (got == Input::Closed) endForHangUp();
    if (got == Input::Timeout && !block) return Key::none();
  }
}

Key TerminalBackend::pollKey() { return nextKey(false); }
Key TerminalBackend::waitKey() { return nextKey(true); }

void TerminalBackend::beep() { send("\a"); }

void TerminalBackend::suspend(const ScreenGrid& grid) {
  if (!takenOver_ || suspended_ || gaveBack_) return;
  present(grid);
  send(TerminalRenderer::cursorTo(grid.cursorRow, grid.cursorColumn) + kGiveBack);
  giveTitleBack();
  leaveRawMode();
  terminal_signals::setInterruptsIgnored(true);
  suspended_ = true;
}

// The terminal is still the program's: the prompt goes where its output ended, and the
// key is read raw so that no line end is needed; a key sending a sequence is dropped
// whole, so none of it reaches the shell's next read.
bool TerminalBackend::holdProgramOutput(std::string_view prompt) {
  if (!suspended_) return false;
  send(prompt);
  enterRawMode();
  char key;
  while (read(in_, &key, 1) < 0 && errno == EINTR) {
  }
  tcflush(in_, TCIFLUSH);
  leaveRawMode();
  send("\r\n");
  return true;
}

void TerminalBackend::resume() {
  if (!suspended_) return;
  suspended_ = false;
  terminal_signals::setInterruptsIgnored(false);
  enterRawMode();
  if (title_) sendTitle();
  renderer_.invalidate();
  askedRows_ = 0;  // the outside program may have changed the terminal's size
}

void TerminalBackend::shutdown(const ScreenGrid& grid) {
  live_ = nullptr;
  if (takenOver_ && !suspended_ && !gaveBack_) wanted_ = grid;
  giveBack();
}

void TerminalBackend::keepPlaceForRestart() {
  restarting_ = true;
  if (startSize_) setenv(kTerminalSizeVariable, formatTerminalSize(*startSize_).c_str(), 1);
}

// Asks for the first size again; true when the terminal was asked.
bool TerminalBackend::giveSizeBack() {
  if (!sizeToGiveBack()) return false;
  send(sizeRequest(*startSize_));
  waitForResize();
  return true;
}

// The last screen in the size the terminal has now: a terminal too small for all of it
// shows the rows in use, down to the cursor, so a closing notice is read whole.
void TerminalBackend::showLastScreen(const ScreenGrid& grid) {
  if (giveSizeBack()) renderer_.invalidate();
  const auto size = currentSize();
  const bool fits = !grid.rowsChosen || !size || size->rows >= grid.rows;
  const ScreenGrid shown = fits ? grid : lastRowsInUse(grid, size->rows);
  if (!fits || tooSmall_) renderer_.invalidate();
  send(renderer_.frame(shown) + TerminalRenderer::cursorTo(shown.cursorRow, shown.cursorColumn) +
       kGiveBack);
}

void TerminalBackend::giveBack() {
  if (gaveBack_) return;
  gaveBack_ = true;
  if (takenOver_ && !suspended_) showLastScreen(live_ ? *live_ : wanted_);
  giveTitleBack();
  leaveRawMode();
  terminal_signals::setInterruptsIgnored(false);
  terminal_signals::uninstall();
  if (exitHookTarget == this) exitHookTarget = nullptr;
}

}  // namespace zem
