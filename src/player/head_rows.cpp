/*
 * Paints the top rows piece by piece. Row 1 is rewritten whole, the song facts fill row 2 up to
 * the speed column and row 3, and the position pass rewrites only the rest of row 2 and row 4.
 * Nothing clears a row first: fixed widths, trailing blanks and the progress bar cover what stood
 * there before. Each drawing function moves the cursor and sets the colours itself, so none relies
 * on where another left off.
 */
#include "player/head_rows.h"

#include <algorithm>
#include <cstdio>

#include "player/screen_text.h"

namespace zem {
namespace {

constexpr int kColumns = ScreenGrid::kColumns;
constexpr int kBarColours[2] = {15, 1};  // white on blue
constexpr int kPausedColour = 14;        // yellow on the bar
constexpr int kLabelColour = 11;         // light cyan
constexpr int kValueColour = 14;         // yellow
constexpr int kProgressColour = 3;       // cyan
constexpr int kProgressRestColour = 8;   // dark grey
constexpr uint8_t kProgressDone = 219;   // █
constexpr uint8_t kProgressRest = 176;   // ░
constexpr size_t kFileWidth = 14;
constexpr size_t kTitleWidth = 32;
// File and title end at column 58 (1 + 5 + 14 + 6 + 32), so the speed starts after one blank
// column; widening either field means moving this too.
constexpr int kSpeedColumn = 60;

const char* sampleText(SampleType type) {
  switch (type) {
    case SampleType::Unsigned8: return "8-bit";
    case SampleType::Signed16: return "16-bit";
    case SampleType::Float32: return "32-bit float";
  }
  return "";
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A label and its value at the cursor; the value cut or padded to `width`, or as it is
// with `width` 0.
void writeField(Console& console, const std::string& label, const std::string& value, size_t width) {
  console.setColours(kLabelColour, 0);
  console.write(label + " ");
  console.setForeground(kValueColour);
  console.write(width ? padded(value, width) : value);
}

void writeGap(Console& console) {
  console.setColours(7, 0);
  console.write("  ");
}

// From the cursor to the end of the row, the bar lit for the share of the song played.
void writeProgress(Console& console, double share) {
  const int cells = std::max(kColumns - console.cursorColumn(), 0);
  // Rounds to the nearest cell: half of 5 cells gives 2.5 + 0.5, so 3 lit and 2 dark. Without the
  // clamp, a position past the song's length would make cells - done negative and its cast to
  // size_t huge.
  const int done = static_cast<int>(std::clamp(share, 0.0, 1.0) * cells + 0.5);
  console.setForeground(kProgressColour);
  console.write(std::string(static_cast<size_t>(done), static_cast<char>(kProgressDone)));
  console.setForeground(kProgressRestColour);
  console.write(std::string(static_cast<size_t>(cells - done), static_cast<char>(kProgressRest)) + " ");
}

}  // namespace

std::string formatTime(double seconds) {
  // Fractions are dropped and negative times read 0:00. Minutes run on past 60, so 3725.9 gives
  // 62:05.
  int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

std::string outputText(const AudioFormat& format, const std::string& effectName) {
  return std::to_string(format.rate) + " Hz " + (format.channels == 1 ? "mono " : "stereo ") +
         sampleText(format.sampleType) + (effectName.empty() ? "" : ", " + effectName);
}

void drawHeadBar(Console& console, const HeadFacts& facts, const NowPlaying& song, bool paused, int loops) {
  const std::string left = " " + facts.programName + " module player  (" + facts.engineName + ")";
  std::string place = "Song " + std::to_string(song.number) + " of " + std::to_string(song.count) + "  ";
  if (song.subsongs > 1)
    place = "Subsong " + std::to_string(song.subsong + 1) + " of " + std::to_string(song.subsongs) + "  " + place;
  if (loops > 0) place += "Loop " + std::to_string(loops) + "  ";
  const std::string state = paused ? "Paused " : "Playing";
  // The engine's name gives way first.
  const int leftWidth = std::max(kColumns - static_cast<int>(place.size() + state.size()) - 1, 0);
  console.moveTo(1, 1);
  console.setColours(kBarColours[0], kBarColours[1]);
  // For song 2 of 5, place takes 13 columns and the state 7, which leaves kColumns - 21 for the
  // left text and one column for the closing blank. If place alone is too long, leftWidth is 0 and
  // place is cut so that the state still fits.
  console.write(padded(left, static_cast<size_t>(leftWidth)) + place.substr(0, kColumns - 1 - state.size()));
  console.setForeground(paused ? kPausedColour : kBarColours[0]);
  console.write(state + " ");
}

void drawSongFacts(Console& console, const HeadFacts& facts, const NowPlaying& song) {
  console.moveTo(2, 1);
  console.setColours(7, 0);
  console.write(" ");
  writeField(console, "File", song.name, kFileWidth);
  writeField(console, "Title", screenText(song.info.title), kTitleWidth);
  std::string format = song.info.format;
  if (!song.info.tracker.empty()) format += " / " + song.info.tracker;
  // The output keeps its whole text at the end of the row; the format takes the rest.
  const int formatWidth = kColumns - 1 - 7 - 2 - 7 - static_cast<int>(facts.output.size()) - 1;
  console.moveTo(3, 1);
  console.write(" ");
  // At least 1, because 0 would make writeField print the value uncut and a negative width would
  // turn huge as a size_t.
  writeField(console, "Format", screenText(format), static_cast<size_t>(std::max(formatWidth, 1)));
  writeGap(console);
  writeField(console, "Output", facts.output, 0);
}

void drawPosition(Console& console, const NowPlaying& song, const PlayerStatus& status) {
  const SongPosition& at = status.position;
  console.moveTo(2, kSpeedColumn);
  // Padded to four columns, so a shorter value blanks the leftover digits of a longer one.
  writeField(console, "Speed", std::to_string(at.speed), 4);
  writeField(console, "Tempo", std::to_string(at.tempo), 4);
  console.moveTo(4, 1);
  console.setColours(7, 0);
  console.write(" ");
  // Order and row count from 0 in the status and are shown from 1; the pattern number is shown
  // unchanged.
  writeField(console, "Order", std::to_string(at.order + 1) + " of " + std::to_string(song.info.orders), 0);
  writeGap(console);
  writeField(console, "Pattern", std::to_string(at.pattern), 0);
  writeGap(console);
  writeField(console, "Row", std::to_string(at.row + 1) + " of " + std::to_string(at.patternRows), 0);
  writeGap(console);
  writeField(console, "Volume", std::to_string(status.volume), 0);
  writeGap(console);
  console.setForeground(kValueColour);
  console.write(formatTime(at.seconds) + " of " + formatTime(song.info.seconds) + " ");
  // The longest texts before it end near column 75: the bar always has cells left.
  writeProgress(console, song.info.seconds > 0 ? at.seconds / song.info.seconds : 0);
}

}  // namespace zem
