// The little tune every demo song plays: a lead, a bass, a drum and a pad over three
// 16-row patterns, with more voices when the format has more channels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo/song.h"

namespace zem::demo {

struct TuneShape {
  std::string title;
  int channels = 4;
  int transpose = 0;       // semitones added to every pitched voice
  int speed = 6;
  int tempo = 125;
  std::vector<int> order = {0, 1, 0, 2};
};

// Instruments 1 to 4: square lead, saw bass, noise drum, sine pad.
Song demoTune(const TuneShape& shape);

// "C-4" is middle C, "C#5" the C sharp above the next C; "---" and anything else
// unreadable is no note.
int parseNote(std::string_view name);

}  // namespace zem::demo
