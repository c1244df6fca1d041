// Where the added effects go.
#include "demo/added_effects.h"

namespace zem::demo {

namespace {

// Decides which effect, if any, one cell must carry: a break ending a short pattern, or the song's
// speed or tempo at its start. The separate channels keep these cases from meeting in one cell.
constexpr int kBreakChannel = 0;
constexpr int kSpeedChannel = 1;
constexpr int kTempoChannel = 2;
constexpr int kDefaultSpeed = 6;
constexpr int kDefaultTempo = 125;

bool isLastRowOfShortPattern(const Song& song, int pattern, int row) {
  if (pattern < 0 || pattern >= static_cast<int>(song.patterns.size())) return false;
  int rows = song.patterns[static_cast<size_t>(pattern)].rowCount();
  // A 16-row pattern breaks on row 15; one of 64 rows or more gets no break.
  return rows > 0 && rows < kFixedRows && row == rows - 1;
}

bool isFirstRowPlayed(const Song& song, int pattern, int row) {
  // Matches the pattern, not the order position: with order 0, 1, 0, 2 the effect sounds again
  // whenever pattern 0 returns.
  return !song.order.empty() && song.order.front() == pattern && row == 0;
}

}  // namespace

AddedEffect addedEffect(const Song& song, int pattern, int row, int channel, EffectNeeds needs) {
  if (needs.breaks && channel == kBreakChannel && isLastRowOfShortPattern(song, pattern, row))
    return {EffectKind::Break, 0};
  if (needs.timing && isFirstRowPlayed(song, pattern, row)) {
    if (channel == kSpeedChannel && song.speed != kDefaultSpeed)
      return {EffectKind::Speed, song.speed};
    if (channel == kTempoChannel && song.tempo != kDefaultTempo)
      return {EffectKind::Tempo, song.tempo};
  }
  return {};
}

}  // namespace zem::demo
