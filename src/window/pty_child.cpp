// The program on its pseudo-terminal; see pty_child.h.
#include "window/pty_child.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace zem::window {

namespace {

constexpr int kReapStepMs = 10;
// What one read round takes at most, so that a program writing without pause still
// leaves the window time for its keys and its picture.
constexpr std::size_t kLargestRead = 1 << 18;

std::string nameOf(const std::string& assignment) {
  return assignment.substr(0, assignment.find('='));
}

// The inherited environment with the command's own assignments over it.
std::vector<std::string> environmentFor(const PtyCommand& command) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string assignment = *entry;
    bool overridden = false;
    for (const auto& own : command.environment)
      if (nameOf(own) == nameOf(assignment)) overridden = true;
    if (!overridden) result.push_back(assignment);
  }
  result.insert(result.end(), command.environment.begin(), command.environment.end());
  return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

int statusFrom(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

winsize windowSize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

}  // namespace

std::optional<PtyChild> PtyChild::start(const PtyCommand& command, std::string& error) {
  if (command.arguments.empty()) {
    error = "no program to run";
    return std::nullopt;
  }
  // Everything the child needs is made before the fork: after it only exec is safe.
  std::vector<std::string> arguments = command.arguments;
  std::vector<std::string> environment = environmentFor(command);
  std::vector<char*> argv = pointersTo(arguments);
  std::vector<char*> envp = pointersTo(environment);
  const char* directory = command.workingDirectory.empty() ? nullptr : command.workingDirectory.c_str();
  winsize size = windowSize(command.rows, command.columns);

  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (pid == 0) {
    if (directory && chdir(directory) != 0) _exit(127);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);  // programs we start later do not hold it open
  return PtyChild(master, pid);
}

PtyChild::PtyChild(PtyChild&& other) noexcept
    : master_(other.master_), pid_(other.pid_), status_(other.status_) {
  other.master_ = -1;
  other.pid_ = -1;
}

PtyChild::~PtyChild() {
  if (pid_ > 0) hangUp(1000);
}

void PtyChild::resize(int rows, int columns) {
  if (master_ < 0) return;
  const winsize size = windowSize(rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

// A terminal takes keys a few at a time; a program that reads nothing for long fills
// the buffer, and then keys are dropped rather than the window hanging.
void PtyChild::write(std::string_view bytes) {
  while (master_ >= 0 && !bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(std::size_t(written));
  }
}

std::string PtyChild::readAvailable(bool& closed) {
  std::string got;
  closed = master_ < 0;
  char buffer[16384];
  while (!closed && got.size() < kLargestRead) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      got.append(buffer, std::size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      closed = true;  // EIO: the last holder of the other side has closed it
    }
  }
  return got;
}

std::optional<int> PtyChild::exitStatus() {
  if (!status_ && pid_ > 0) {
    int waitStatus = 0;
    if (waitpid(pid_, &waitStatus, WNOHANG) == pid_) status_ = statusFrom(waitStatus);
  }
  return status_;
}

// The program's group outlives it while something it started runs on.
bool PtyChild::groupAlive() const { return pid_ > 0 && kill(-pid_, 0) == 0; }

int PtyChild::hangUp(int graceMs) {
  if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  while (std::chrono::steady_clock::now() < deadline && (!exitStatus() || groupAlive()))
    std::this_thread::sleep_for(std::chrono::milliseconds(kReapStepMs));
  if (pid_ > 0 && groupAlive()) kill(-pid_, SIGKILL);
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int waitStatus = 0;
    while (waitpid(pid_, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    status_ = statusFrom(waitStatus);
  }
  pid_ = -1;
  return status_.value_or(1);
}

}  // namespace zem::window
