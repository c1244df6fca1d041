// A real terminal for tests: a detached tmux server of its own with one 80 x 50 pane
// running bash, driven with send-keys and read with capture-pane.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zem::testing {

class TmuxSession {
 public:
  static bool available() { return access("/usr/bin/tmux", X_OK) == 0; }

  explicit TmuxSession(int rows = 50)
      : socket_("vorireva-test-" + std::to_string(getpid()) + "-" + std::to_string(rows)) {
    tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", std::to_string(rows), "-s", "t",
          "env -i TERM=xterm-256color PATH=/usr/bin:/bin bash --norc --noprofile"});
  }
  ~TmuxSession() { tmux({"kill-server"}); }

  void type(const std::string& text) { tmux({"send-keys", "-t", "t", "-l", text}); }
  void key(const std::string& name) { tmux({"send-keys", "-t", "t", name}); }
  std::string capture(bool withEscapes = false) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "t"};
    if (withEscapes) args.push_back("-e");
    return tmux(args);
  }
  // The pane's title, as the program in it set it (OSC 2) or tmux chose.
  std::string title() {
    std::string shown = tmux({"display-message", "-p", "-t", "t", "#{pane_title}"});
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
  }
  // Waits until the pane shows `text`; false after the timeout.
  bool waitFor(const std::string& text, int seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  // Only the output of capture-pane and display-message is read: the server that new-session starts would keep a
  // pipe open for ever, so every other command writes to /dev/null.
  std::string tmux(std::vector<std::string> args) {
    bool readOutput = args.front() == "capture-pane" || args.front() == "display-message";
    args.insert(args.begin(), {"tmux", "-L", socket_});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (readOutput) {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
    close(out[0]);
    if (!failed) waitpid(pid, nullptr, 0);
    return result;
  }

  std::string socket_;
};

}  // namespace zem::testing
