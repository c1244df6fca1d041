// "Playing 2 of 3: C:\MODS\SONG.MOD (title)", with ", subsong 2 of 4" after the path
// in a file of several songs. Titles, list entries and what the messages
// quote come from files: they go out as plain text, never as a control sequence.
#include "player/text_report.h"

#include "player/screen_text.h"

namespace zem {

void TextReport::songStarted(const NowPlaying& song) {
  out_ << "Playing " << song.number << " of " << song.count << ": " << plainText(song.path);
  if (song.subsongs > 1) out_ << ", subsong " << song.subsong + 1 << " of " << song.subsongs;
  if (!song.info.title.empty()) out_ << " (" << plainText(song.info.title) << ")";
  out_ << std::endl;
}

void TextReport::message(const std::string& text) { errors_ << plainText(text) << '\n'; }

}  // namespace zem
