// "Playing 2 of 3: C:\MODS\SONG.MOD (title)".
#include "player/text_report.h"

namespace zem {

void TextReport::songStarted(const NowPlaying& song) {
  out_ << "Playing " << song.number << " of " << song.count << ": " << song.path;
  if (!song.info.title.empty()) out_ << " (" << song.info.title << ")";
  out_ << std::endl;
}

}  // namespace zem
