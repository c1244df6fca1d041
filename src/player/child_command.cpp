// Starts the child with posix_spawn, its signals at their defaults, and polls for its end.
#include "player/child_command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace zem {

struct ChildCommand::SavedSignals {
  struct sigaction interrupt;
  struct sigaction quit;
};

ChildCommand::ChildCommand() = default;

// The player waits for a child still running rather than leave it orphaned on the terminal.
ChildCommand::~ChildCommand() {
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
  restoreSignals();
}

bool ChildCommand::start(const std::filesystem::path& program, const std::vector<std::string>& argv,
                         std::string& error) {
  if (pid_ > 0) return false;
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // The player stays deaf to Ctrl-C while the child has the terminal.
  if (!saved_) saved_ = std::make_unique<SavedSignals>();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &saved_->interrupt);
  sigaction(SIGQUIT, &ignore, &saved_->quit);
  signalsSaved_ = true;

  pid_t pid = -1;
  int result = posix_spawn(&pid, program.c_str(), nullptr, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    restoreSignals();
    error = "Cannot start " + program.string() + ": " + std::strerror(result);
    return false;
  }
  pid_ = pid;
  return true;
}

bool ChildCommand::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  pid_ = -1;
  restoreSignals();
  return false;
}

void ChildCommand::restoreSignals() {
  if (!signalsSaved_) return;
  sigaction(SIGINT, &saved_->interrupt, nullptr);
  sigaction(SIGQUIT, &saved_->quit, nullptr);
  signalsSaved_ = false;
}

std::vector<std::string> commandArguments(const std::string& command) {
  if (command.empty()) return {"COMMAND.COM"};
  return {"COMMAND.COM", "/C", command};
}

}  // namespace zem
