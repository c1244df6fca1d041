// The sliders: a track on message row 47, key hints and limits around it, the working
// value on row 48, and the confirmed value written back into the panel.
#include "ui/sliders.h"

#include <algorithm>
#include <string>

#include "console/key.h"
#include "console/primitives.h"
#include "ui/main_screen.h"

namespace zem {

namespace {

constexpr int kBlack = 0;
constexpr int kCyan = 3;
constexpr int kLightGrey = 7;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

constexpr int kHintRow = 46;
constexpr int kTrackRow = 47;
constexpr int kValueRow = 48;
constexpr int kLeftColumn = 3;

constexpr char kFullBlock = '\xdb';
constexpr char kLeftArrow = '\x1b';
constexpr char kRightArrow = '\x1a';

constexpr int kSurround = -4;         // the panning slider's place for surround
constexpr int kStoredSurround = 100;  // how surround is kept

void writeAt(Console& console, int row, int column, const std::string& text) {
  console.moveTo(row, column);
  console.write(text);
}

std::string blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

// Left arrow, right arrow, " keys": the arrows white, the word light cyan.
void writeArrowHint(Console& console) {
  console.setForeground(kWhite);
  console.write(std::string{kLeftArrow, kRightArrow});
  console.setForeground(kLightCyan);
  console.write(" keys");
}

void showWorkingValue(Console& console, int column, int value) {
  console.setColours(kYellow, kBlack);
  console.moveTo(kValueRow, column);
  console.writeNumberLine(static_cast<int16_t>(value));
}

// A bar of full blocks from the track's left end.
void drawBar(Console& console, int cells) {
  console.setColours(kWhite, kBlack);
  writeAt(console, kTrackRow, kLeftColumn, std::string(static_cast<size_t>(cells), kFullBlock));
}

void redrawTrack(Console& console, int trackCells) {
  console.setColours(kBlack, kLightGrey);
  writeAt(console, kTrackRow, kLeftColumn, blanks(trackCells));
}

// Left or Right within low..high by step; true once Enter confirms. Other keys: nothing.
bool slide(Key key, int& value, int low, int high, int step) {
  if (key == keys::Left && value > low) value -= step;
  if (key == keys::Right && value < high) value += step;
  return key == keys::Enter;
}

// --- Sampling rate: 4 to 44, the bar of a rate r ending in column r - 1.

constexpr int kLowestRate = 4;
constexpr int kHighestRate = 44;
constexpr int kRateTrackCells = 41;
constexpr int kRateValueColumn = 22;
constexpr int kHighestMonoRate = 22;
constexpr int kFirstStereoRuleFreeCard = 4;  // cards 0 to 3 mix stereo only up to 22 KHz
constexpr int kStereoPlayRow = 33;

int rateBarCells(int rate) { return rate - 3; }

// The bracket over the rates above 22 KHz, columns 22 to 43, labelled "Mono (8-bit)".
void drawMonoBracket(Console& console) {
  console.setForeground(kLightRed);
  console.write(blanks(12) + "\xc3\xc4\xc4\xc4" + blanks(14) + "\xc4\xc4\xc4\xb4");
  console.setForeground(kWhite);
  writeAt(console, kHintRow, 27, "Mono (8-bit)");
}

void drawRateSlider(Console& console, int rate) {
  clearMessageArea(console);
  console.setColours(kWhite, kBlack);
  console.moveTo(kHintRow, kLeftColumn);
  writeArrowHint(console);
  drawMonoBracket(console);
  drawBar(console, rateBarCells(rate));
  console.setForeground(kWhite);
  writeAt(console, kValueRow, kLeftColumn, "Min" + blanks(35) + "Max");
  toggleHighlight(console, kTrackRow, kLeftColumn, kRateTrackCells);
}

void applyStereoRule(Console& console, PlayerSettings& settings) {
  if (settings.samplingRate <= kHighestMonoRate) return;
  if (settings.soundCard >= kFirstStereoRuleFreeCard) return;
  settings.stereoPlay = 0;
  showSwitch(console, kStereoPlayRow, settings.stereoPlay);
}

// --- Stereo panning: the markers stand back to back at 0 and one column further apart
// per step of 4; at surround they stand together.

constexpr int kPanningStep = 4;
constexpr int kWidestPanning = 64;
constexpr int kPanningTrackCells = 34;
constexpr int kPanningValueColumn = 18;

void drawMarkers(Console& console, int panning) {
  const int p = panning / kPanningStep;
  console.setColours(kWhite, kCyan);
  writeAt(console, kTrackRow, 20 + p, "(");
  writeAt(console, kTrackRow, 19 - p, ")");
}

void drawPanningSlider(Console& console, int panning) {
  clearMessageArea(console);
  console.setColours(kWhite, kLightGrey);
  writeAt(console, kTrackRow, kLeftColumn, blanks(kPanningTrackCells));
  drawMarkers(console, panning);
  console.setBackground(kBlack);
  console.moveTo(kHintRow, kLeftColumn);
  writeArrowHint(console);
  console.setForeground(kWhite);
  writeAt(console, kValueRow, kLeftColumn, "Left" + blanks(25) + "Right");
}

void showPanning(Console& console, int panning) {
  showWorkingValue(console, kPanningValueColumn, panning);
  if (panning < 0) writeAt(console, kValueRow, kPanningValueColumn, "Sur");
}

// --- Default volume: 1 to 64, two steps per cell of the bar.

constexpr int kLowestVolume = 1;
constexpr int kHighestVolume = 64;
constexpr int kVolumeTrackCells = 32;
constexpr int kVolumeValueColumn = 18;
constexpr int kVolumeRow = 25;

int volumeBarCells(int volume) { return (volume + 1) / 2; }

void drawVolumeSlider(Console& console, int volume) {
  clearMessageArea(console);
  drawBar(console, volumeBarCells(volume));
  writeAt(console, kTrackRow, 35, " ");
  writeArrowHint(console);
  console.setForeground(kWhite);
  writeAt(console, kValueRow, kLeftColumn, "Min" + blanks(26) + "Max");
  toggleHighlight(console, kTrackRow, kLeftColumn, kVolumeTrackCells);
}

// A slider whose bar grows with its value, moved by one until Enter or Esc.
struct BarSlider {
  int lowest, highest;
  int valueColumn;
  int trackCells;
  int (*barCells)(int value);
};

int slideBar(Console& console, int value, const BarSlider& slider) {
  for (;;) {
    showWorkingValue(console, slider.valueColumn, value);
    if (slide(waitKey(console), value, slider.lowest, slider.highest, 1)) return value;
    redrawTrack(console, slider.trackCells);
    drawBar(console, slider.barCells(value));
  }
}

}  // namespace

void editSamplingRate(Console& console, PlayerSettings& settings) {
  int rate = std::clamp<int>(settings.samplingRate, kLowestRate, kHighestRate);
  drawRateSlider(console, rate);
  rate = slideBar(console, rate,
                  {kLowestRate, kHighestRate, kRateValueColumn, kRateTrackCells, rateBarCells});
  settings.samplingRate = static_cast<int16_t>(rate);
  showSamplingRate(console, settings.samplingRate);
  clearMessageArea(console);
  applyStereoRule(console, settings);
}

int panningStartValue(int stored) {
  if (stored == kStoredSurround) return kSurround;
  return std::clamp(stored, 0, kWidestPanning) / kPanningStep * kPanningStep;
}

void editStereoPanning(Console& console, PlayerSettings& settings) {
  int panning = panningStartValue(settings.stereoPanning);
  drawPanningSlider(console, panning);
  for (;;) {
    showPanning(console, panning);
    if (slide(waitKey(console), panning, kSurround, kWidestPanning, kPanningStep)) break;
    redrawTrack(console, kPanningTrackCells);
    drawMarkers(console, panning);
  }
  settings.stereoPanning = static_cast<int16_t>(panning == kSurround ? kStoredSurround : panning);
  showNumber(console, 23, settings.stereoPanning);
  clearMessageArea(console);
}

void editDefaultVolume(Console& console, PlayerSettings& settings) {
  int volume = std::clamp<int>(settings.defaultVolume, kLowestVolume, kHighestVolume);
  drawVolumeSlider(console, volume);
  volume = slideBar(console, volume, {kLowestVolume, kHighestVolume, kVolumeValueColumn,
                                      kVolumeTrackCells, volumeBarCells});
  settings.defaultVolume = static_cast<int16_t>(volume);
  showNumber(console, kVolumeRow, settings.defaultVolume);
  clearMessageArea(console);
}

}  // namespace zem
