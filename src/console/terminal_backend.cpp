// The terminal backend: raw mode, frames from the renderer, keys from the decoder.
#include "console/terminal_backend.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/terminal_signals.h"

namespace zem {

namespace {

constexpr int kLoneEscMs = 50;         // a sequence's next byte comes sooner than this
constexpr int kResizeAnswerMs = 250;   // time a terminal gets to follow a size request
constexpr const char* kGiveBack = "\x1b[0m\x1b[?25h";

// The backend the exit hook gives the terminal back for.
TerminalBackend* exitHookTarget = nullptr;

void giveBackAtExit() {
  if (exitHookTarget) exitHookTarget->giveBack();
}

}  // namespace

TerminalBackend::TerminalBackend(int input, int output) : in_(input), out_(output) {
  static const bool hookRegistered = std::atexit(giveBackAtExit) == 0;
  (void)hookRegistered;
  exitHookTarget = this;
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
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl+Z would stop us with the terminal raw
  terminal_signals::install(in_, out_, saved_);
  tcsetattr(in_, TCSADRAIN, &raw);
  raw_ = true;
  terminal_signals::setActive(true);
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
}

// Where a signal leaves the terminal: at the console's cursor, plain colours, cursor on.
void TerminalBackend::noteRestorePoint(const ScreenGrid& grid) {
  terminal_signals::setRestoreBytes(
      TerminalRenderer::cursorTo(grid.cursorRow, grid.cursorColumn) + kGiveBack);
}

bool TerminalBackend::largeEnough(int rows) const {
  winsize size{};
  if (ioctl(out_, TIOCGWINSZ, &size) != 0 && ioctl(in_, TIOCGWINSZ, &size) != 0) return true;
  if (size.ws_row == 0 || size.ws_col == 0) return true;  // size unknown
  return size.ws_row >= rows && size.ws_col >= ScreenGrid::kColumns;
}

void TerminalBackend::showTooSmallNotice(int rows) {
  send("\x1b[0m\x1b[H\x1b[2JPlease make the terminal at least 80 x " + std::to_string(rows));
  renderer_.invalidate();
  tooSmall_ = true;
}

// xterm's window size request; terminals that cannot resize ignore it.
void TerminalBackend::askForRows(int rows) {
  askedRows_ = rows;
  send("\x1b[8;" + std::to_string(rows) + ";80t");
  if (largeEnough(rows)) return;
  pollfd resized{terminal_signals::resizeFd(), POLLIN, 0};
  if (resized.fd >= 0) poll(&resized, 1, kResizeAnswerMs);
  terminal_signals::takeResize();
}

void TerminalBackend::draw(const ScreenGrid& grid) {
  if (grid.rowsChosen && !largeEnough(grid.rows)) {
    if (!tooSmall_) showTooSmallNotice(grid.rows);
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    renderer_.invalidate();
  }
  send(renderer_.frame(grid));
  noteRestorePoint(grid);
}

void TerminalBackend::present(const ScreenGrid& grid) {
  if (suspended_ || gaveBack_) return;
  if (!takenOver_) takeOver();
  wanted_ = grid;
  if (grid.rowsChosen && grid.rows != askedRows_) askForRows(grid.rows);
  draw(grid);
}

// A resize may have reflowed what the terminal shows: draw it all again, or the notice.
void TerminalBackend::handleResize() {
  if (!takenOver_ || suspended_) return;
  renderer_.invalidate();
  tooSmall_ = false;
  if (!wanted_.rowsChosen || largeEnough(wanted_.rows)) {
    draw(wanted_);
  } else {
    showTooSmallNotice(wanted_.rows);
  }
}

TerminalBackend::Input TerminalBackend::readInput(int timeoutMs) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {terminal_signals::resizeFd(), POLLIN, 0}};
  const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? Input::Timeout : Input::Closed;
  if (ready == 0) return Input::Timeout;
  if (fds[1].revents & POLLIN) {
    if (terminal_signals::takeResize()) return Input::Resized;
  }
  if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return Input::Timeout;
  char buffer[256];
  const ssize_t got = read(in_, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Timeout;
  if (got <= 0) return Input::Closed;
  input_.append(buffer, std::size_t(got));
  return Input::Bytes;
}

Key TerminalBackend::nextKey(bool block) {
  if (!raw_) enterRawMode();
  for (;;) {
    if (terminal_signals::takeResize()) handleResize();
    if (!input_.empty()) {
      KeyDecode decoded = decodeKey(input_);
      if (decoded.match == KeyDecode::Match::Partial) {
        const Input more = readInput(kLoneEscMs);
        if (more == Input::Resized) handleResize();
        // Input that ends inside a sequence is decoded as it stands, like a pause.
        if (more != Input::Timeout && more != Input::Closed) continue;
        decoded = decodeTimedOut(input_);
      }
      input_.erase(0, decoded.length);
      if (!decoded.key.isNone()) return decoded.key;
      continue;
    }
    const Input got = readInput(block ? -1 : 0);
    if (got == Input::Resized) handleResize();
    if (got == Input::Closed) std::exit(128 + SIGHUP);  // the exit hook gives back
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
  leaveRawMode();
  terminal_signals::setInterruptsIgnored(true);
  suspended_ = true;
}

void TerminalBackend::resume() {
  if (!suspended_) return;
  suspended_ = false;
  terminal_signals::setInterruptsIgnored(false);
  enterRawMode();
  renderer_.invalidate();
  askedRows_ = 0;  // the outside program may have changed the terminal's size
}

void TerminalBackend::shutdown(const ScreenGrid& grid) {
  live_ = nullptr;
  if (takenOver_ && !suspended_ && !gaveBack_) present(grid);
  giveBack();
}

void TerminalBackend::giveBack() {
  if (gaveBack_) return;
  if (live_ && takenOver_ && !suspended_) present(*live_);
  gaveBack_ = true;
  if (takenOver_ && !suspended_) {
    const ScreenGrid& last = live_ ? *live_ : wanted_;
    send(TerminalRenderer::cursorTo(last.cursorRow, last.cursorColumn) + kGiveBack);
  }
  leaveRawMode();
  terminal_signals::setInterruptsIgnored(false);
  terminal_signals::uninstall();
  if (exitHookTarget == this) exitHookTarget = nullptr;
}

}  // namespace zem
