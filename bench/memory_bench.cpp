// Peak resident memory of a whole run of the shell that loads 32,767 songs with long
// names of 42 to 60 characters: once with the aliases kept in the store by an earlier run
// (warm store), once as the first listing of the folder, which gives every alias and
// writes them to a new store. The same run over a folder of one song shows what the
// program costs without the entries. Goal: each figure at most 10 MB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "shell_child.h"

using zem::testing::ShellWorld;

namespace {

constexpr int kSongs = 32767;
constexpr int kRounds = 3;
constexpr double kGoalMb = 10.0;

// "Artist - title NNNNN" and words up to a length of 42 to 60 with the extension.
std::string longName(int k) {
  static const char* const kArtists[] = {"Amber Echo", "Blue Frost", "Crystal Dawn",
                                         "Golden Harbour", "Iron Jade", "Lunar Marble"};
  static const std::string kWords =
      " from the long collection of tunes kept on the old hard disk";
  char head[40];
  std::snprintf(head, sizeof head, "%s - tune %05d", kArtists[k % 6], k);
  std::string name = head + kWords;
  name.resize(42 + k % 19 - 4);
  return name + ".mod";
}

void addSong(const ShellWorld& world, const std::string& folder, int k) {
  std::string bytes = "Song number " + std::to_string(k);
  bytes.resize(1100 + k % 200, '\0');
  world.write(folder + "/" + longName(k), bytes);
}

// Where the runs keep their aliases: the default place under the world's HOME.
std::filesystem::path storeOf(const ShellWorld& world) {
  return world.root() / ".local" / "state" / "vorireva" / "aliases.db";
}

void removeStore(const ShellWorld& world) {
  for (const char* tail : {"", "-wal", "-shm"})
    std::filesystem::remove(storeOf(world).string() + tail);
}

long peakOfRun(const ShellWorld& world, const char* folder) {
  auto run = zem::bench::runShellChild(world, {"-ns", folder}, "");
  if (run.exitStatus != 3) std::fprintf(stderr, "the shell ended with %d\n", run.exitStatus);
  return run.peakKb;
}

// The least of kRounds peaks; `fresh` runs each on a new store, else after one run that
// gives and keeps the aliases.
long peakKb(const ShellWorld& world, const char* folder, bool fresh) {
  if (!fresh) peakOfRun(world, folder);
  long best = 1L << 40;
  for (int round = 0; round < kRounds; ++round) {
    if (fresh) removeStore(world);
    best = std::min(best, peakOfRun(world, folder));
  }
  return best;
}

void report(const char* label, long kb, long oneKb) {
  const double mb = kb / 1024.0;
  std::printf("  %-36s %8.2f MB   ratio to the goal %.2f%s; %.0f bytes per entry above 1 song\n",
              label, mb, mb / kGoalMb, mb <= kGoalMb ? "" : "  over the goal",
              (kb - oneKb) * 1024.0 / (kSongs - 1));
}

}  // namespace

int main() {
  ShellWorld world;
  addSong(world, "ONE", 1);
  for (int k = 1; k <= kSongs; ++k) addSong(world, "MODS", k);
  // A folder changed within the last two seconds is read again at every listing; a
  // user's folder is older than that.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  long one = peakKb(world, "C:\\ONE", false);
  long first = peakKb(world, "C:\\MODS", true);
  long warm = peakKb(world, "C:\\MODS", false);
  std::printf("peak resident memory of a whole run, least of %d, names of 42 to 60 characters "
              "(goal <= %.0f MB)\n",
              kRounds, kGoalMb);
  std::printf("  %-36s %8.2f MB\n", "1 song", one / 1024.0);
  report("32767 songs, warm store", warm, one);
  report("32767 songs, first listing", first, one);
  return 0;
}
