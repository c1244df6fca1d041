// The swap-out's round trip against a plain load, as whole processes: the real shell,
// swapper, interpreter and player, headless, over a folder of 10,000 songs.
//
//   plain     start on the folder: scan, read every header, sort, draw, wait for a key
//   restore   start with the state file a swap-out leaves: read it, draw, wait
//   round     start on the folder, Enter: swap out, the swapper plays the song, the shell
//             starts again and restores the list
//
// The restore half should cost less than the plain load: it reads one file instead of
// 10,000 headers. Also reported: the swapper's resident memory while a player runs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "../tests/shell_run.h"
#include "catalogue/state_file.h"
#include "catalogue/titles.h"
#include "console/headless_backend.h"
#include "demo/demo_songs.h"

namespace fs = std::filesystem;
using zem::testing::ShellWorld;

namespace {

constexpr int kSongs = 10000;
constexpr int kRounds = 5;

std::string songName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "S%05d.MOD", k);
  return name;
}

// The first song, the one played, is a real module; the others only have headers.
void makeSongs(const ShellWorld& world) {
  for (int k = 1; k <= kSongs; ++k) {
    std::string bytes = "Song number " + std::to_string(k);
    bytes.resize(1100 + k % 200, '\0');
    world.write("MODS/" + songName(k), bytes);
  }
  for (const auto& song : zem::demo::demoSongFiles())
    if (song.name == "SONG1.MOD") world.write("MODS/" + songName(1), song.bytes);
}

// What the swap-out of this folder leaves for the next run.
std::string stateFileOf() {
  zem::Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  for (int k = 1; k <= kSongs; ++k)
    catalogue.entries.push_back({songName(k), zem::fitTitle("Song number " + std::to_string(k)), 1});
  return zem::formatStateFile(catalogue);
}

double millisecondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
  std::vector<double> runs;
  double best() const { return *std::min_element(runs.begin(), runs.end()); }
  double median() const {
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

// Each side must end waiting for a key with the list of the folder on the screen.
void check(const zem::testing::ShellRun& run, const char* side) {
  if (run.exitStatus != zem::kKeysExhaustedStatus)
    std::fprintf(stderr, "%s: the shell ended with %d\n", side, run.exitStatus);
  if (!run.screen.valid() || run.screen.textAt(5, 6, 10) != songName(2))
    std::fprintf(stderr, "%s: the list is not on the screen\n", side);
}

// VmRSS of `pid` in kB, or -1.
long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The swapper running a batch whose "player" sleeps; its memory meanwhile.
long swapperResidentKb(const ShellWorld& world) {
  world.write("HOME/ZSWAP.BAT", "@sleep 1\r\n");
  std::string swapper = (world.home() / "ZEMSSWAP.COM").string();
  std::vector<std::string> env = {"VORIREVA_SHELL=/bin/true", "PATH=/usr/bin:/bin",
                                  "VORIREVA_DRIVES=C=" + world.root().string()};
  std::vector<char*> argv{swapper.data(), nullptr}, envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, world.home().c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long kb = residentKb(pid);
  waitpid(pid, nullptr, 0);
  return kb;
}

}  // namespace

int main() {
  ShellWorld world;
  makeSongs(world);
  world.environment["ZEM_SECONDS"] = "0.01";
  std::string state = stateFileOf();
  Figures plain, restore, round;
  for (int r = 0; r < kRounds; ++r) {
    plain.runs.push_back(millisecondsOf([&] { check(world.run({"C:\\MODS"}, ""), "plain"); }));
    world.write("HOME/VORIREVA.$$2", state);
    restore.runs.push_back(millisecondsOf([&] { check(world.run({}, ""), "restore"); }));
    round.runs.push_back(millisecondsOf([&] { check(world.run({"C:\\MODS"}, "Enter"), "round"); }));
  }
  std::printf("%d songs, %d rounds, milliseconds (best / median)\n", kSongs, kRounds);
  std::printf("  plain load       %8.1f / %8.1f\n", plain.best(), plain.median());
  std::printf("  restore          %8.1f / %8.1f   ratio to plain %.2f\n", restore.best(),
              restore.median(), restore.best() / plain.best());
  std::printf("  round trip       %8.1f / %8.1f   (load + swap-out + player + restore)\n",
              round.best(), round.median());
  std::printf("  swap-out half    %8.1f          (round trip - plain load)\n",
              round.best() - plain.best());
  std::printf("swapper resident while the player runs: %ld kB\n", swapperResidentKb(world));
  return 0;
}
