// The first listing of a folder of long names, when every alias is new to the store,
// against the listing of the same folder by the next start, which finds them kept. Each
// side is a whole headless run of the shell on the folder, ending at once on Esc; the
// first gets a store path of its own each round (a new store, made by that run), the
// second the store the first one left. Runs alternate (new, kept, new, kept, ...) and
// each side's median counts. Goal: a ratio of at most 1.2.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "long_name_songs.h"
#include "median.h"
#include "paired_figures.h"
#include "shell_child.h"

namespace fs = std::filesystem;
using zem::testing::ShellWorld;

namespace {

constexpr int kPairs = 9;
constexpr double kGoal = 1.2;

double listingMs(const ShellWorld& world, const fs::path& store) {
  auto run = zem::bench::runShellChild(world, {"-ns", "C:\\MODS"}, "Esc",
                                       {"VORIREVA_ALIAS_STORE=" + store.string()});
  if (run.exitStatus != 0) {
    std::fprintf(stderr, "the shell ended with %d\n", run.exitStatus);
    std::exit(1);
  }
  return run.milliseconds;
}

zem::bench::PairedFigure measure(int count) {
  ShellWorld world;
  zem::bench::writeLongNameSongs(world, "MODS", count);
  zem::testing::TempDir stores;
  auto storeOf = [&](int round) {
    return stores.path() / std::to_string(round) / "aliases.db";
  };
  listingMs(world, storeOf(-1));  // the files' pages and the programs in memory
  std::vector<double> first, second;
  for (int round = 0; round < kPairs; ++round) {
    first.push_back(listingMs(world, storeOf(round)));
    second.push_back(listingMs(world, storeOf(round)));
    fs::remove_all(storeOf(round).parent_path());
  }
  return {zem::bench::median(first), zem::bench::median(second)};
}

}  // namespace

int main() {
  std::printf("first listing with a new store against the next with the aliases kept,\n"
              "medians of %d pairs, milliseconds (goal <= %.1f)\n",
              kPairs, kGoal);
  zem::bench::printPairedRows("files", "first", "second", kGoal, {1000, 10000}, measure);
  return 0;
}
