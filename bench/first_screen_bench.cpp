// The shell's first full screen in a real terminal (a pty of 80 x 50, TERM=xterm-256color)
// against `ls` of the same folder in the same kind of pty. The shell side is timed from
// its start until the last text of the key help line, the end of its first frame, has
// come out of the pty (then it gets Esc); `ls`, with its default output to a terminal,
// until it has ended. The folders are of songs with long names, 1,000 and 10,000 of them
// (a collection and a large one), with their aliases kept by earlier runs, as at any
// start but the first. Runs alternate and each side's median counts. Goal: at most 1.3.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "long_name_songs.h"
#include "median.h"
#include "paired_figures.h"

using zem::testing::ShellWorld;

namespace {

constexpr int kPairs = 9;
constexpr double kGoal = 1.3;
// The key help line ends the first frame: "Esc quit ... 99999+ bytes free".
constexpr std::string_view kFrameEnd = "bytes free";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Child {
  pid_t pid = -1;
  int master = -1;
};

// `program` with `arguments` in `folder`, its terminal a new pty of 80 x 50.
Child startInPty(const std::string& folder, const std::vector<std::string>& arguments,
                 const ShellWorld& world) {
  winsize size{};
  size.ws_row = 50;
  size.ws_col = 80;
  Child child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::vector<std::string> env = {"TERM=xterm-256color", "PATH=/usr/bin:/bin",
                                    "VORIREVA_DRIVES=C=" + world.root().string(),
                                    "HOME=" + world.root().string(), "ZEM_OUTPUT=null"};
    std::vector<char*> argv, envp;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return child;
}

// Reads what the child writes until `until` has come (empty: until the pty closes);
// false when the output ends or stalls before.
bool readUntil(int master, std::string_view until) {
  std::string tail;
  char buffer[65536];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 30000) <= 0) return false;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return until.empty();  // EIO once the child and its pty are gone
    if (until.empty()) continue;
    tail.append(buffer, static_cast<size_t>(got));
    if (tail.find(until) != std::string::npos) return true;
    if (tail.size() > until.size()) tail.erase(0, tail.size() - until.size());
  }
}

void finish(Child child) {
  readUntil(child.master, {});
  close(child.master);
  waitpid(child.pid, nullptr, 0);
}

double shellFirstScreenMs(const ShellWorld& world) {
  auto start = Clock::now();
  Child shell = startInPty(world.home().string(),
                           {std::string(VORIREVA_BUILD_DIR) + "/vorireva", "-ns", "C:\\MODS"},
                           world);
  bool drawn = readUntil(shell.master, kFrameEnd);
  double ms = millisecondsSince(start);
  if (!drawn || write(shell.master, "\x1b", 1) != 1) {
    std::fprintf(stderr, "the shell drew no key help\n");
    std::exit(1);
  }
  finish(shell);
  return ms;
}

double lsMs(const ShellWorld& world) {
  auto start = Clock::now();
  Child ls = startInPty((world.root() / "MODS").string(), {"/bin/ls"}, world);
  finish(ls);
  return millisecondsSince(start);
}

zem::bench::PairedFigure measure(int count) {
  ShellWorld world;
  zem::bench::writeLongNameSongs(world, "MODS", count);
  shellFirstScreenMs(world);  // keeps the aliases; pages and programs in memory
  lsMs(world);
  std::vector<double> shell, ls;
  for (int round = 0; round < kPairs; ++round) {
    shell.push_back(shellFirstScreenMs(world));
    ls.push_back(lsMs(world));
  }
  return {zem::bench::median(shell), zem::bench::median(ls)};
}

}  // namespace

int main() {
  std::printf("first full screen in a pty of 80 x 50 against ls of the folder, long names,\n"
              "aliases kept, medians of %d pairs, milliseconds (goal <= %.1f)\n",
              kPairs, kGoal);
  zem::bench::printPairedRows("songs", "shell", "ls", kGoal, {1000, 10000}, measure);
  return 0;
}
