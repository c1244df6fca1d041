// Loading 32,767 songs with the screen in a real terminal (a pty) against the same load
// headless: the progress line must not make the terminal the bottleneck. Each side runs
// the real shell from start until the list and the key help are drawn.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "../tests/shell_run.h"

namespace fs = std::filesystem;
using zem::testing::ShellWorld;

namespace {

constexpr int kSongs = 32767;
constexpr int kRounds = 3;
constexpr const char* kListDrawn = " DOS Shell";  // the key help, drawn after the load

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Starts the shell in a pty of 80 x 50 and waits until the list is on it; then Esc.
// Also counts the bytes the shell sent.
double terminalLoad(const ShellWorld& world, size_t& bytes) {
  winsize size{};
  size.ws_row = 50;
  size.ws_col = 80;
  int master = -1;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(world.home().c_str()) != 0) _exit(127);
    std::string drives = "VORIREVA_DRIVES=C=" + world.root().string();
    char* env[] = {const_cast<char*>("TERM=xterm-256color"), drives.data(),
                   const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    std::string shell = std::string(VORIREVA_BUILD_DIR) + "/vorireva";
    char* argv[] = {shell.data(), const_cast<char*>("-ns"), const_cast<char*>("C:\\MODS"), nullptr};
    execve(argv[0], argv, env);
    _exit(127);
  }
  std::string seen;
  double ms = -1;
  bytes = 0;
  char buffer[65536];
  for (;;) {
    pollfd wait{master, POLLIN, 0};
    if (poll(&wait, 1, 30000) <= 0) break;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes += static_cast<size_t>(got);
    seen.append(buffer, static_cast<size_t>(got));
    if (seen.size() > 4096) seen.erase(0, seen.size() - 4096);
    if (ms < 0 && seen.find(kListDrawn) != std::string::npos) {
      ms = millisecondsSince(start);
      if (write(master, "\x1b", 1) != 1) break;
    }
  }
  close(master);
  waitpid(pid, nullptr, 0);
  return ms;
}

double headlessLoad(const ShellWorld& world) {
  auto start = std::chrono::steady_clock::now();
  zem::testing::ShellRun run = world.run({"-ns", "C:\\MODS"}, "");
  if (run.screen.textAt(48, 51, 3) != "Esc") std::fprintf(stderr, "headless: no list\n");
  return millisecondsSince(start);
}

}  // namespace

int main() {
  ShellWorld world;
  for (int k = 1; k <= kSongs; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "S%05d.MOD", k);
    std::string bytes = "Song " + std::to_string(k);
    bytes.resize(1100, '\0');
    world.write(std::string("MODS/") + name, bytes);
  }
  double bestTerminal = 1e18, bestHeadless = 1e18;
  size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    bestHeadless = std::min(bestHeadless, headlessLoad(world));
    double ms = terminalLoad(world, bytes);
    if (ms > 0) bestTerminal = std::min(bestTerminal, ms);
  }
  std::printf("load of %d songs, best of %d, milliseconds\n", kSongs, kRounds);
  std::printf("  headless        %8.1f\n", bestHeadless);
  std::printf("  terminal (pty)  %8.1f   ratio to headless %.2f (goal <= 1.1); %zu bytes sent\n",
              bestTerminal, bestTerminal / bestHeadless, bytes);
  return 0;
}
