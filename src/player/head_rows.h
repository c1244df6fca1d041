// The four rows at the top of the player's screen:
//   1  the program and its engine, the song's place in the list and its subsong, its
//      loops, playing or paused
//   2  file, title, speed and tempo
//   3  format and tracker, output
//   4  order, pattern, row, volume, the time and a bar of how much has played
#pragma once

#include <string>

#include "console/console.h"
#include "player/audio_format.h"
#include "player/player_ui.h"

namespace zem {

struct HeadFacts {
  std::string programName;  // "ZEM", "ZEM32", "VOK"
  std::string engineName;   // the library and its version
  std::string output;       // outputText()
};

// Row 1; with the subsong when the file has several, and how often the song has looped.
void drawHeadBar(Console& console, const HeadFacts& facts, const NowPlaying& song, bool paused, int loops = 0);
// What rows 2 and 3 tell of the song, which stays while it plays.
void drawSongFacts(Console& console, const HeadFacts& facts, const NowPlaying& song);
// What moves: speed and tempo on row 2, and row 4.
void drawPosition(Console& console, const NowPlaying& song, const PlayerStatus& status);

// The text of a time in seconds: "2:05".
std::string formatTime(double seconds);

// The output as the screen names it: "44100 Hz stereo 16-bit, Echo".
std::string outputText(const AudioFormat& format, const std::string& effectName);

}  // namespace zem
