// The real shell in a pseudo-terminal of its own, as the session leader of it, the way
// a terminal emulator starts it: every byte it writes is kept, size requests are
// followed a little later, as a real terminal follows them, and closing the master end
// is the terminal hanging up.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell_run.h"

namespace zem::testing {

class PtyShell {
 public:
  // `environment` goes over the defaults (TERM=xterm-256color, ZEM_OUTPUT=null, the
  // world's drive and home); an empty value leaves the variable out.
  // `around`, when given, is a bash command line that runs the shell as "$0" "$@" (to
  // redirect its input or output away from the terminal).
  PtyShell(const ShellWorld& world, int rows, const std::vector<std::string>& arguments,
           const std::map<std::string, std::string>& environment = {},
           const std::string& around = "") {
    std::map<std::string, std::string> variables = {
        {"TERM", "xterm-256color"},
        {"PATH", "/usr/bin:/bin"},
        {"HOME", world.root().string()},
        {"VORIREVA_DRIVES", "C=" + world.root().string()},
        {"ZEM_OUTPUT", "null"}};
    for (const auto& [name, value] : environment) variables[name] = value;
    std::vector<std::string> env;
    for (const auto& [name, value] : variables)
      if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<std::string> args;
    if (!around.empty()) args = {"/bin/bash", "-c", around};
    args.push_back(std::string(VORIREVA_BUILD_DIR) + "/vorireva");
    args.insert(args.end(), arguments.begin(), arguments.end());

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::vector<char*> argv, envp;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      for (auto& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      if (chdir(world.home().c_str()) != 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    reader_ = std::thread([this] { follow(); });
  }

  ~PtyShell() {
    hangUp();
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }

  void send(const std::string& bytes) const {
    if (master_ >= 0 && write(master_, bytes.data(), bytes.size()) < 0) return;
  }

  // Everything written so far.
  std::string output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }

  // Waits until the output after `from` holds `text`.
  bool waitFor(const std::string& text, std::size_t from = 0, int seconds = 20) const {
    return eventually(seconds, [&] { return output().find(text, from) != std::string::npos; });
  }

  // The terminal's rows once every size request made so far has been followed (it always
  // has 80 columns here).
  int rows() const {
    eventually(2, [&] { return unfollowed_ == 0; });
    winsize now{};
    ioctl(master_, TIOCGWINSZ, &now);
    return now.ws_row;
  }

  // The terminal goes away: its master end is closed.
  void hangUp() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // The shell's exit status (128 + signal for a kill), once it has ended and all it
  // wrote has been read; nothing after `seconds`.
  std::optional<int> exitStatus(int seconds = 20) {
    eventually(seconds, [&] {
      int status = 0;
      if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_.has_value();
    });
    // Once hung up nothing more can be read.
    if (status_ && master_ >= 0) eventually(2, [&] { return bool(letGo_); });
    return status_;
  }

  // The processes of the terminal's session still running (the shell is its leader).
  std::vector<pid_t> sessionProcesses() const {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      if (getsid(std::stoi(name)) != pid_) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      // A zombie is gone but for its parent's wait.
      const auto close = line.rfind(')');
      if (close != std::string::npos && line.compare(close + 2, 1, "Z") == 0) continue;
      found.push_back(std::stoi(name));
    }
    return found;
  }

  template <typename Done>
  static bool eventually(int seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  static constexpr auto kFollowDelay = std::chrono::milliseconds(40);

  // Reads what the shell writes; a size request is followed kFollowDelay after it came,
  // and the kernel tells the shell with SIGWINCH.
  void follow() {
    std::vector<std::pair<std::chrono::steady_clock::time_point, winsize>> pending;
    std::size_t followed = 0;
    char buffer[4096];
    while (!stop_) {
      pollfd ready{master_, POLLIN, 0};
      const int polled = poll(&ready, 1, 10);
      const auto now = std::chrono::steady_clock::now();
      while (!pending.empty() && pending.front().first <= now) {
        ioctl(master_, TIOCSWINSZ, &pending.front().second);
        pending.erase(pending.begin());
      }
      unfollowed_ = int(pending.size());
      if (polled <= 0) continue;
      const ssize_t got = read(master_, buffer, sizeof buffer);
      letGo_ = got <= 0;
      if (got <= 0) {
        if (pending.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;  // the shell has let go of the terminal; it may take it again
      }
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, std::size_t(got));
      winsize wanted{};
      while (nextSizeRequest(output_, followed, wanted)) {
        pending.push_back({now + kFollowDelay, wanted});
        unfollowed_ = int(pending.size());
      }
    }
  }

  // The next whole size request ESC [ 8 ; rows ; columns t in `text` from `from` on, with
  // `from` moved past it; false while there is none yet.
  static bool nextSizeRequest(const std::string& text, std::size_t& from, winsize& wanted) {
    static constexpr std::string_view kStart = "\x1b[8;";
    for (std::size_t at = text.find(kStart, from); at != std::string::npos;
         at = text.find(kStart, at + 1)) {
      std::size_t next = at + kStart.size();
      const auto number = [&](char end) -> std::optional<unsigned short> {
        const std::size_t digits = next;
        unsigned value = 0;
        while (next < text.size() && text[next] >= '0' && text[next] <= '9')
          value = value * 10 + unsigned(text[next++] - '0');
        if (next == digits || next == text.size() || text[next] != end) return std::nullopt;
        ++next;
        return static_cast<unsigned short>(value);
      };
      const auto rows = number(';');
      const auto columns = rows ? number('t') : std::nullopt;
      if (!columns) continue;
      wanted.ws_row = *rows;
      wanted.ws_col = *columns;
      from = next;
      return true;
    }
    return false;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> letGo_ = false;
  std::atomic<int> unfollowed_ = 0;  // size requests read but not yet followed  // the last read found no terminal open on the other end
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string output_;
};

}  // namespace zem::testing
