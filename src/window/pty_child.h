// A program run on a pseudo-terminal of its own: started with forkpty, told its size,
// fed keys and read from; ended the way a terminal hang-up ends it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem::window {

struct PtyCommand {
  std::vector<std::string> arguments;     // the program (looked up on PATH) and its arguments
  std::vector<std::string> environment;   // "NAME=value", set over the inherited ones
  std::string workingDirectory;           // empty: the current one
  int rows = 50;
  int columns = 80;
};

class PtyChild {
 public:
  // Nothing, with `error` set, when no pty could be made; a program that cannot be
  // started ends at once with status 127, as from a shell.
  static std::optional<PtyChild> start(const PtyCommand& command, std::string& error);

  PtyChild(PtyChild&& other) noexcept;
  PtyChild& operator=(PtyChild&&) = delete;
  ~PtyChild();

  int fd() const { return master_; }
  pid_t pid() const { return pid_; }

  void resize(int rows, int columns);
  void write(std::string_view bytes);

  // What the program wrote so far (up to a few hundred kilobytes), without blocking:
  // empty when nothing waits. `closed` becomes true once no one holds the terminal's
  // other side any more.
  std::string readAvailable(bool& closed);

  // The exit status once the program has ended (128 + signal when killed by one).
  std::optional<int> exitStatus();

  // Closes our side, so the kernel hangs the terminal up (SIGHUP to the session), waits
  // up to `graceMs` for the program and its process group, then kills what is left.
  // Returns the program's exit status.
  int hangUp(int graceMs);

 private:
  PtyChild(int master, pid_t pid) : master_(master), pid_(pid) {}
  bool groupAlive() const;

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace zem::window
