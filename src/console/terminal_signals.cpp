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

constexpr std::array<int, 3> kExitSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int gInput = -1;
int gOutput = -1;
termios gSaved{};
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gInterruptsIgnored = 0;
char gRestoreBytes[128];
volatile sig_atomic_t gRestoreLength = 0;
int gResizePipe[2] = {-1, -1};
bool gInstalled = false;

struct sigaction gPreviousExit[kExitSignals.size()];
struct sigaction gPreviousCrash[kCrashSignals.size()];
struct sigaction gPreviousQuit;
struct sigaction gPreviousResize;

void restoreTerminal() {
  if (!gActive) return;
  gActive = 0;
  const ssize_t written = write(gOutput, gRestoreBytes, std::size_t(gRestoreLength));
  (void)written;
  tcsetattr(gInput, TCSANOW, &gSaved);
}

void onExitSignal(int signal) {
  if (gInterruptsIgnored && signal == SIGINT) return;
  restoreTerminal();
  _exit(128 + signal);
}

void onQuitSignal(int) {}  // only installed to keep Ctrl+\ from the shell's core dump

void onCrashSignal(int signal) {
  restoreTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void onResize(int) {
  const int savedErrno = errno;
  const char byte = 'w';
  const ssize_t written = write(gResizePipe[1], &byte, 1);
  (void)written;
  errno = savedErrno;
}

void handle(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, previous);
}

void openResizePipe() {
  if (gResizePipe[0] >= 0) return;
  if (pipe2(gResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) gResizePipe[0] = gResizePipe[1] = -1;
}

}  // namespace

void install(int input, int output, const termios& saved) {
  gInput = input;
  gOutput = output;
  gSaved = saved;
  openResizePipe();
  if (gInstalled) return;
  gInstalled = true;
  for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
    handle(kExitSignals[i], onExitSignal, &gPreviousExit[i]);
  }
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    handle(kCrashSignals[i], onCrashSignal, &gPreviousCrash[i]);
  }
  handle(SIGWINCH, onResize, &gPreviousResize);
  sigaction(SIGQUIT, nullptr, &gPreviousQuit);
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
  sigaction(SIGWINCH, &gPreviousResize, nullptr);
  sigaction(SIGQUIT, &gPreviousQuit, nullptr);
}

void setActive(bool active) { gActive = active ? 1 : 0; }

void setRestoreBytes(std::string_view bytes) {
  gRestoreLength = 0;  // a signal in between writes nothing rather than half
  const std::size_t length = bytes.size() < sizeof gRestoreBytes ? bytes.size() : 0;
  std::memcpy(gRestoreBytes, bytes.data(), length);
  gRestoreLength = static_cast<sig_atomic_t>(length);
}

// A caught signal goes back to its default in a program that is exec'd, so the outside
// program still gets Ctrl+C and Ctrl+\ as usual.
void setInterruptsIgnored(bool ignored) {
  gInterruptsIgnored = ignored ? 1 : 0;
  if (!gInstalled) return;
  if (ignored) {
    handle(SIGQUIT, onQuitSignal, nullptr);
  } else {
    sigaction(SIGQUIT, &gPreviousQuit, nullptr);
  }
}

int resizeFd() { return gResizePipe[0]; }

bool takeResize() {
  if (gResizePipe[0] < 0) return false;
  bool resized = false;
  char buffer[64];
  while (read(gResizePipe[0], buffer, sizeof buffer) > 0) resized = true;
  return resized;
}

}  // namespace zem::terminal_signals
