// Start-up of the shell when the folder holding its home and its start folder is huge
// (32,767 entries with long names beside them) against the same start when that folder
// holds only the two: the start must not depend on what the parent folders hold. Each
// run is a whole process, started on the host path of its start folder as the run
// command does, ending at once on Esc. Goal: a ratio of at most 1.1.
#include <algorithm>
#include <cstdio>
#include <string>

#include "shell_child.h"

using zem::testing::ShellWorld;

namespace {

constexpr int kCrowd = 32767;
constexpr int kRounds = 15;
constexpr double kGoal = 1.1;

void addSong(const ShellWorld& world) { world.write("MODS/SONG.MOD", std::string(2048, 'x')); }

void addCrowd(const ShellWorld& world) {
  for (int k = 1; k <= kCrowd; ++k) {
    char name[48];
    std::snprintf(name, sizeof name, "a long neighbour name %05d.txt", k);
    world.write(name, "");
  }
}

double startMs(const ShellWorld& world) {
  auto run = zem::bench::runShellChild(world, {"-ns", (world.root() / "MODS").string()}, "Esc");
  if (run.exitStatus != 0) std::fprintf(stderr, "the shell ended with %d\n", run.exitStatus);
  return run.milliseconds;
}

}  // namespace

int main() {
  ShellWorld small;
  ShellWorld huge;
  addSong(small);
  addSong(huge);
  addCrowd(huge);
  startMs(small);  // the aliases each start keeps
  startMs(huge);
  double bestSmall = 1e18, bestHuge = 1e18;
  // Runs alternate, so a busy moment of the machine falls on both sides alike.
  for (int round = 0; round < kRounds; ++round) {
    bestSmall = std::min(bestSmall, startMs(small));
    bestHuge = std::min(bestHuge, startMs(huge));
  }
  std::printf("start-up to the closing notice, best of %d, milliseconds\n", kRounds);
  std::printf("  parent of 2 entries        %8.2f\n", bestSmall);
  std::printf("  parent of %d entries   %8.2f   ratio %.2f (goal <= %.1f)\n", kCrowd + 2,
              bestHuge, bestHuge / bestSmall, kGoal);
  // Once the crowded folder has been listed, its aliases are kept, and a start reads them
  // to tell its subfolders' names.
  zem::bench::runShellChild(huge, {"-ns", "C:\\"}, "Esc");
  double bestBrowsed = 1e18;
  for (int round = 0; round < kRounds; ++round) {
    bestSmall = std::min(bestSmall, startMs(small));
    bestBrowsed = std::min(bestBrowsed, startMs(huge));
  }
  std::printf("  the same, listed once      %8.2f   ratio %.2f\n", bestBrowsed,
              bestBrowsed / bestSmall);
  return 0;
}
