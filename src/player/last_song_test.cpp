// A player started by the shell notes the song it ended on in the file ZEM_LAST_SONG
// names, so that the shell's list comes back on that song.
#include "player/player_run.h"

namespace zem {
namespace {

class LastSong : public PlayerRunTest {
 protected:
  std::string listOf(const std::vector<std::string>& songs) {
    std::string text;
    for (const std::string& song : songs) text += song + "\r\n";
    return dosPath(dir_.write("VORIREVA.@@@", text));
  }
  std::string noted() const { return readText(dir_.path() / "LAST.TXT"); }
  bool notedAny() const { return fs::exists(dir_.path() / "LAST.TXT"); }
};

TEST_F(LastSong, TheSongPlayingWhenThePlayerEnded) {
  const std::vector<std::string> songs = {modSong("A.MOD"), modSong("B.MOD"), modSong("C.MOD")};
  const std::string list = listOf(songs);
  // N moves on to the second song, Esc ends the player there.
  Outcome steered = playScripted("ZEM.EXE", {"@" + list}, "\"N\" Esc", {{"ZEM_LAST_SONG", "LAST.TXT"}});
  EXPECT_EQ(steered.status, 0) << steered.errors;
  EXPECT_EQ(noted(), songs[1] + "\r\n");
  // A list that plays through ends on its last song.
  Outcome through = run("ZEM32.EXE", {"@" + list, "-l"},
                        {{"ZEM_OUTPUT", "null"}, {"ZEM_SECONDS", "1"}, {"ZEM_LAST_SONG", "LAST.TXT"}});
  EXPECT_EQ(through.status, 0) << through.errors;
  EXPECT_EQ(noted(), songs[2] + "\r\n");
}

TEST_F(LastSong, NothingIsNotedWithoutTheSettingOrASongThatStarted) {
  const std::string song = modSong("A.MOD");
  run("ZEM.EXE", {song, "-l"}, {{"ZEM_OUTPUT", "null"}});
  EXPECT_FALSE(notedAny());
  Outcome missing = run("ZEM.EXE", {song + "X", "-l"},
                        {{"ZEM_OUTPUT", "null"}, {"ZEM_LAST_SONG", "LAST.TXT"}});
  EXPECT_NE(missing.status, 0);
  EXPECT_FALSE(notedAny());
}

}  // namespace
}  // namespace zem
