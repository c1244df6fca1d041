// Peak resident memory of a whole run of the shell that loads 32,767 songs with long
// names (aliases kept from an earlier run), against the same run over a folder of one
// song: what the entries cost on top of the program itself. Goal: at most 10 MB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "shell_child.h"

using zem::testing::ShellWorld;

namespace {

constexpr int kSongs = 32767;
constexpr int kRounds = 3;
constexpr double kGoalMb = 10.0;

void addSong(const ShellWorld& world, const std::string& folder, int k) {
  char name[48];
  std::snprintf(name, sizeof name, "a long song name %05d.mod", k);
  std::string bytes = "Song number " + std::to_string(k);
  bytes.resize(1100 + k % 200, '\0');
  world.write(folder + "/" + name, bytes);
}

// The least of kRounds peaks after one run that gives and keeps the aliases.
long peakKb(const ShellWorld& world, const char* folder) {
  zem::bench::runShellChild(world, {"-ns", folder}, "");
  long best = 1L << 40;
  for (int round = 0; round < kRounds; ++round) {
    auto run = zem::bench::runShellChild(world, {"-ns", folder}, "");
    if (run.exitStatus != 3) std::fprintf(stderr, "the shell ended with %d\n", run.exitStatus);
    best = std::min(best, run.peakKb);
  }
  return best;
}

}  // namespace

int main() {
  ShellWorld world;
  addSong(world, "ONE", 1);
  for (int k = 1; k <= kSongs; ++k) addSong(world, "MODS", k);
  // A folder changed within the last two seconds is read again at every listing; a
  // user's folder is older than that.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  long one = peakKb(world, "C:\\ONE");
  long all = peakKb(world, "C:\\MODS");
  double mb = all / 1024.0;
  std::printf("peak resident memory of a whole run, least of %d, long names\n", kRounds);
  std::printf("  1 song          %8.2f MB\n", one / 1024.0);
  std::printf("  %d songs    %8.2f MB   ratio to the goal of %.0f MB %.2f (goal <= 1); "
              "%.0f bytes per entry above 1 song\n",
              kSongs, mb, kGoalMb, mb / kGoalMb, (all - one) * 1024.0 / (kSongs - 1));
  return 0;
}
