// The songs of one run: a single song, or the lines of a list file (one DOS path per
// line, CR LF), in their order or shuffled so that each plays once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zem {

// The non-empty lines of a list file, line ends CR LF or LF.
std::vector<std::string> readListFile(const std::string& text);

class Playlist {
 public:
  Playlist(std::vector<std::string> songs, bool randomOrder, uint32_t seed);

  bool empty() const { return songs_.empty(); }
  size_t size() const { return songs_.size(); }
  size_t index() const { return index_; }  // 0-based position in the playing order
  const std::string& current() const { return songs_[index_]; }
  const std::vector<std::string>& order() const { return songs_; }

  bool next();      // false past the last song
  bool previous();  // false at the first song

 private:
  std::vector<std::string> songs_;
  size_t index_ = 0;
};

}  // namespace zem
