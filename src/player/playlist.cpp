// The playing order and the moves through it.
#include "player/playlist.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace zem {

// Lists are expected in DOS form, so blanks and CR are stripped from the end of a line only;
// leading blanks stay part of the path.
std::vector<std::string> readListFile(const std::string& text) {
  std::vector<std::string> songs;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) songs.push_back(line);
  }
  return songs;
}

Playlist::Playlist(std::vector<std::string> songs, bool randomOrder, uint32_t seed)
    : songs_(std::move(songs)) {
  // The generator starts from `seed` alone, so equal seeds repeat an order.
  if (randomOrder) std::shuffle(songs_.begin(), songs_.end(), std::mt19937(seed));
}

bool Playlist::next() {
  // Adding to the index avoids size() - 1, which would wrap round on an empty list.
  if (index_ + 1 >= songs_.size()) return false;
  ++index_;
  return true;
}

bool Playlist::previous() {
  if (index_ == 0) return false;
  --index_;
  return true;
}

}  // namespace zem
