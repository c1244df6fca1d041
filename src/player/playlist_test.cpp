/*
 * Checks the reading of list files, the moves at both ends of the order, and that a shuffle
 * neither loses nor doubles a song.
 */
#include "player/playlist.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zem {
namespace {

TEST(Playlist, ListFileLinesEndInCrLfAndBlankLinesAreSkipped) {
  EXPECT_EQ(readListFile("C:\\A\\ONE.MOD\r\n\r\nC:\\A\\TWO.S3M\r\nC:\\THREE.MTM"),
            (std::vector<std::string>{"C:\\A\\ONE.MOD", "C:\\A\\TWO.S3M", "C:\\THREE.MTM"}));
}

TEST(Playlist, MovesStopAtBothEnds) {
  Playlist list({"A", "B"}, false, 0);
  EXPECT_EQ(list.current(), "A");
  EXPECT_FALSE(list.previous());
  EXPECT_TRUE(list.next());
  EXPECT_EQ(list.current(), "B");
  EXPECT_FALSE(list.next());
  EXPECT_EQ(list.current(), "B");
  EXPECT_TRUE(list.previous());
  EXPECT_EQ(list.index(), 0u);
}

TEST(Playlist, RandomOrderPlaysEverySongOnce) {
  std::vector<std::string> songs;
  for (char c = 'A'; c <= 'P'; ++c) songs.push_back(std::string(1, c));
  // One seed might happen to leave the order as it was, so a change under one of the five is
  // enough.
  bool someSeedReorders = false;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    Playlist list(songs, true, seed);
    std::vector<std::string> played = list.order();
    someSeedReorders |= played != songs;
    // `songs` was built in ascending order, A to P, so sorting must bring it back exactly.
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, songs) << seed;
  }
  EXPECT_TRUE(someSeedReorders);
}

}  // namespace
}  // namespace zem
