// The S key's title sort on 16,384 entries: random titles against titles in the order
// that is worst for the halving gaps (the lower half of the keys at odd positions, the
// upper half at even ones, so only the last pass moves anything). The goal: the worst
// case costs at most twice the random one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalogue/sort.h"

namespace {

constexpr int kEntries = 16384;
constexpr int kRounds = 7;

std::string title(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "Song %07d              ", k);
  return std::string(text, 24);
}

zem::Catalogue catalogueOf(const std::vector<int>& keys) {
  zem::Catalogue catalogue;
  for (int k : keys) catalogue.entries.push_back({"S.MOD", title(k), 1});
  return catalogue;
}

// The best of kRounds sorts of fresh copies, in milliseconds.
double bestSort(const zem::Catalogue& original) {
  double best = 1e18;
  for (int round = 0; round < kRounds; ++round) {
    zem::Catalogue catalogue = original;
    auto start = std::chrono::steady_clock::now();
    zem::sortCatalogue(catalogue, zem::SortKey::SongTitle);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, ms);
  }
  return best;
}

}  // namespace

int main() {
  std::vector<int> random(kEntries), worst(kEntries);
  for (int k = 0; k < kEntries; ++k) random[k] = k;
  std::shuffle(random.begin(), random.end(), std::mt19937(7));
  for (int k = 0; k < kEntries; ++k) worst[k] = k % 2 ? kEntries / 2 + k / 2 : k / 2;
  double randomMs = bestSort(catalogueOf(random));
  double worstMs = bestSort(catalogueOf(worst));
  std::printf("title sort of %d entries, best of %d, milliseconds\n", kEntries, kRounds);
  std::printf("  random titles   %8.2f\n", randomMs);
  std::printf("  worst order     %8.2f   ratio to random %.2f (goal <= 2)\n", worstMs,
              worstMs / randomMs);
  return 0;
}
