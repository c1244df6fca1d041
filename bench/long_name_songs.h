// A folder of songs with long host names, as a collection named by title is: each name
// needs a DOS alias, and the names differ from their first letters on.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "../tests/shell_run.h"

namespace zem::bench {

inline std::string longSongName(int k) {
  static const char* const kWords[] = {"Amber", "Blue",  "Crystal", "Dawn",  "Echo",
                                       "Frost", "Golden", "Harbour", "Iron",  "Jade",
                                       "Kite",  "Lunar", "Marble",  "Night", "Ocean"};
  char name[64];
  std::snprintf(name, sizeof name, "%s %s tune %05d.mod", kWords[k % 15], kWords[k / 15 % 15],
                k);
  return name;
}

// `count` songs in the world's `folder`, each with its title in the header. A folder
// changed within the last two seconds is read again at every listing, and a user's folder
// is older than that: the writer waits until this one is too.
inline void writeLongNameSongs(const zem::testing::ShellWorld& world, const std::string& folder,
                               int count) {
  for (int k = 1; k <= count; ++k) {
    std::string bytes = "Song number " + std::to_string(k);
    bytes.resize(1100 + k % 200, '\0');
    world.write(folder + "/" + longSongName(k), bytes);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

}  // namespace zem::bench
