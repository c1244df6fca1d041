// The effects a writer adds to the song's notes: a pattern break ending a pattern shorter
// than the format's fixed 64 rows, and speed and tempo on the first row played when the
// format has no header field for them. Each sits in its own channel so none hides another.
#pragma once

#include "demo/song.h"

namespace zem::demo {

enum class EffectKind { None, Break, Speed, Tempo };

struct AddedEffect {
  EffectKind kind = EffectKind::None;
  int value = 0;
};

struct EffectNeeds {
  bool breaks = true;   // the format's patterns always hold 64 rows
  bool timing = false;  // speed and tempo are not in the header
};

constexpr int kFixedRows = 64;

AddedEffect addedEffect(const Song& song, int pattern, int row, int channel, EffectNeeds needs);

}  // namespace zem::demo
