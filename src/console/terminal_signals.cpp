// Signal handlers for the terminal backend; see terminal_signals.h.
#include "console/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace zem::terminal_signals {

namespace {

// Each of these ends the process through onExitSignal unless a flag there says otherwise; SIGTSTP
// and SIGWINCH have handlers of their own.
constexpr std::array<int, 4> kExitSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr char kResized = 'w';
constexpr char kContinued = 'c';
constexpr char kHungUp = 'h';

int gInput = -1;
int gOutput = -1;
termios gSaved{};
termios gRaw{};
// Handlers read these flags in the middle of ordinary code, hence volatile sig_atomic_t.
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gInterruptsIgnored = 0;
volatile sig_atomic_t gHangUpsDeferred = 0;
volatile sig_atomic_t gHungUp = 0;
char gRestoreBytes[128];
volatile sig_atomic_t gRestoreLength = 0;
int gEventPipe[2] = {-1, -1};
bool gInstalled = false;
bool gStopHandled = false;

struct sigaction gPreviousExit[kExitSignals.size()];
struct sigaction gPreviousCrash[kCrashSignals.size()];
struct sigaction gPreviousStop;
struct sigaction gPreviousResize;

// Clears gActive before writing, so a second signal arriving midway does not restore again.
// Handlers call this, so it keeps to write and tcsetattr, which are async-signal-safe.
void restoreTerminal() {
  if (!gActive) return;
  gActive = 0;
  const ssize_t written = write(gOutput, gRestoreBytes, std::size_t(gRestoreLength));
  (void)written;
  tcsetattr(gInput, TCSANOW, &gSaved);
}

// The pipe's write end is non-blocking, so a full pipe loses the byte rather than hanging the
// handler.
void wake(char event) {
  const ssize_t written = write(gEventPipe[1], &event, 1);
  (void)written;
}

void onExitSignal(int signal) {
  if (gInterruptsIgnored && (signal == SIGINT || signal == SIGQUIT)) return;
  if (signal == SIGHUP && gHangUpsDeferred) {
    // The interrupted code may be about to read errno, so a handler that returns must leave it as
    // it was.
    const int savedErrno = errno;
    gHungUp = 1;
    wake(kHungUp);
    errno = savedErrno;
    return;
  }
  restoreTerminal();
  // SIGINT (2) exits with 130. _exit skips destructors and atexit handlers, which must not run
  // inside a signal handler.
  _exit(128 + signal);
}

void onCrashSignal(int signal) {
  restoreTerminal();
  ::signal(signal, SIG_DFL);
  // The signal is blocked while its own handler runs, so this one stays pending and takes the
  // default action when the handler returns.
  raise(signal);
}

// `previous` may be null: onStop reinstalls itself that way, so the action saved by handleStops()
// is not overwritten.
void handle(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, previous);
}

// The stop itself is the default action, taken with this handler out of the way; the
// process goes on from raise() once it is continued.
void onStop(int) {
  const int savedErrno = errno;
  // Read before restoreTerminal(), which clears gActive.
  const bool hadTerminal = gActive;
  restoreTerminal();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // SIGTSTP is blocked inside its own handler; without this, raise() would only leave it pending
  // and the lines below would run before the stop.
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  handle(SIGTSTP, onStop, nullptr);
  if (hadTerminal) {
    tcsetattr(gInput, TCSANOW, &gRaw);
    gActive = 1;
    wake(kContinued);
  }
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  wake(kResized);
  errno = savedErrno;
}

void openEventPipe() {
  // uninstall() leaves the pipe open, so a later install() keeps the same descriptors.
  if (gEventPipe[0] >= 0) return;
  if (pipe2(gEventPipe, O_CLOEXEC | O_NONBLOCK) != 0) gEventPipe[0] = gEventPipe[1] = -1;
}

// A program started with stops ignored (by a shell without job control) keeps them so.
void handleStops() {
  sigaction(SIGTSTP, nullptr, &gPreviousStop);
  gStopHandled = gPreviousStop.sa_handler != SIG_IGN;
  if (gStopHandled) handle(SIGTSTP, onStop, nullptr);
}

}  // namespace

void install(int input, int output, const termios& saved, const termios& raw) {
  gInput = input;
  gOutput = output;
  gSaved = saved;
  gRaw = raw;
  openEventPipe();
  // A repeated call only refreshes the descriptors and modes above; going on would save this
  // file's own handlers as the previous ones.
  if (gInstalled) return;
  gInstalled = true;
  for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
    handle(kExitSignals[i], onExitSignal, &gPreviousExit[i]);
  }
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    handle(kCrashSignals[i], onCrashSignal, &gPreviousCrash[i]);
  }
  handleStops();
  handle(SIGWINCH, onResize, &gPreviousResize);
}

void uninstall() {
  if (!gInstalled) return;
  gInstalled = false;
  gActive = 0;
  for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
    sigaction(kExitSignals[i], &gPreviousExit[i], nullptr);
  }
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &gPreviousCrash[i], nullptr);
  }
  if (gStopHandled) sigaction(SIGTSTP, &gPreviousStop, nullptr);
  sigaction(SIGWINCH, &gPreviousResize, nullptr);
}

void setActive(bool active) { gActive = active ? 1 : 0; }

void setRestoreBytes(std::string_view bytes) {
  gRestoreLength = 0;  // a signal in between writes nothing rather than half
  // All or nothing, as a cut escape sequence could garble the terminal: 127 bytes fit, 128 store
  // none.
  const std::size_t length = bytes.size() < sizeof gRestoreBytes ? bytes.size() : 0;
  std::memcpy(gRestoreBytes, bytes.data(), length);
  gRestoreLength = static_cast<sig_atomic_t>(length);
}

// A caught signal goes back to its default in a program that is exec'd, so the outside
// program still gets Ctrl+C and Ctrl+\ as usual; the shell only lets them pass.
void setInterruptsIgnored(bool ignored) { gInterruptsIgnored = ignored ? 1 : 0; }

void setHangUpsDeferred(bool deferred) { gHangUpsDeferred = deferred ? 1 : 0; }

// Stays true once set; nothing here resets gHungUp.
bool hungUp() { return gHungUp != 0; }

int eventFd() { return gEventPipe[0]; }

Events takeEvents() {
  Events events;
  if (gEventPipe[0] < 0) return events;
  char buffer[64];
  // Reads until the non-blocking pipe is empty, merging repeats: 100 resizes come as 64 and 36
  // bytes and set `resized` once. A kHungUp byte sets no event; it only wakes the reader, and
  // hungUp() tells the rest.
  for (ssize_t got; (got = read(gEventPipe[0], buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == kResized) events.resized = true;
      if (buffer[i] == kContinued) events.continued = true;
    }
  }
  return events;
}

}  // namespace zem::terminal_signals
