#include "player/failure_pause.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace zem {

void pauseAfterFailure(int inputFd, std::FILE* out) {
  termios saved{};
  if (!::isatty(inputFd) || ::tcgetattr(inputFd, &saved) != 0) return;
  std::fprintf(out, "%s", kPressAnyKey);
  std::fflush(out);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(inputFd, TCSANOW, &raw);
  char key;
  while (::read(inputFd, &key, 1) < 0 && errno == EINTR) {
  }
  // A key that sends a sequence (an arrow) must not leak into the shell's next read.
  ::tcflush(inputFd, TCIFLUSH);
  ::tcsetattr(inputFd, TCSANOW, &saved);
  std::fprintf(out, "\n");
}

}  // namespace zem
