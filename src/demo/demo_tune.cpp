// The demo tune, written as one text line of 16 notes per voice and pattern.
#include "demo/demo_tune.h"

#include <array>
#include <sstream>

#include "demo/waveforms.h"

namespace zem::demo {

namespace {

// Sample lengths: whole wave cycles, and never a multiple of 256 bytes, so that every
// length byte the song-information display looks at is non-zero.
constexpr size_t kToneLength = 63 * kCyclePeriod;  // 2016 bytes
constexpr size_t kDrumLength = 1500;

enum Voice { kLead, kBass, kDrum, kPad, kEcho, kFifth, kHat, kHigh, kVoices };

struct VoiceRule {
  int source;      // the line the voice plays
  int instrument;
  int shift;       // semitones
  int delay;       // rows
  bool transposed; // follows the song's transposition
};

// How each channel's voice is made from the written lines, one row per voice.
constexpr std::array<VoiceRule, kVoices> kVoiceRules = {{
    {kLead, 1, 0, 0, true},    // square lead
    {kBass, 2, 0, 0, true},    // saw bass
    {kDrum, 3, 0, 0, false},   // noise drum
    {kPad, 4, 0, 0, true},     // sine pad
    {kLead, 4, -12, 2, true},  // sine echo of the lead, an octave down
    {kBass, 1, 19, 0, true},   // square fifth above the bass
    {kHat, 3, 12, 0, false},   // higher noise on the off-beats
    {kBass, 4, 24, 0, true},   // sine bass two octaves up
}};

using PatternLines = std::array<const char*, 5>;  // lead, bass, drum, pad, hat

constexpr std::array<PatternLines, 3> kLines = {{
    {"C-4 --- E-4 --- G-4 --- E-4 --- F-4 --- A-4 --- G-4 --- --- ---",
     "C-3 --- --- --- C-3 --- --- --- F-3 --- --- --- G-3 --- --- ---",
     "C-4 --- --- --- C-4 --- C-4 --- C-4 --- --- --- C-4 --- C-4 C-4",
     "E-4 --- --- --- --- --- --- --- A-4 --- --- --- B-4 --- --- ---",
     "--- --- C-4 --- --- --- C-4 --- --- --- C-4 --- --- --- C-4 ---"},
    {"A-4 --- G-4 --- F-4 --- E-4 --- D-4 --- E-4 --- C-4 --- --- ---",
     "A-3 --- --- --- F-3 --- --- --- D-3 --- --- --- G-3 --- --- ---",
     "C-4 --- --- --- C-4 --- C-4 --- C-4 --- --- --- C-4 --- C-4 C-4",
     "C-5 --- --- --- A-4 --- --- --- F-4 --- --- --- B-4 --- --- ---",
     "--- --- C-4 --- --- --- C-4 --- --- --- C-4 --- --- --- C-4 ---"},
    {"C-5 --- B-4 --- G-4 --- E-4 --- D-4 --- G-4 --- C-4 --- --- ---",
     "C-3 --- --- --- G-3 --- --- --- G-3 --- --- --- C-3 --- --- ---",
     "C-4 --- C-4 --- C-4 --- C-4 --- C-4 --- C-4 --- C-4 C-4 C-4 C-4",
     "G-4 --- --- --- E-4 --- --- --- B-4 --- --- --- C-5 --- --- ---",
     "--- --- C-4 --- --- --- C-4 --- --- --- C-4 --- --- --- C-4 ---"},
}};

constexpr int kHatLine = 4;

std::vector<int> notesOf(const char* line) {
  std::vector<int> notes;
  std::istringstream words(line);
  std::string word;
  while (words >> word) notes.push_back(parseNote(word));
  return notes;
}

std::vector<int> lineOf(const PatternLines& lines, int source) {
  return notesOf(lines[static_cast<size_t>(source == kHat ? kHatLine : source)]);
}

void placeVoice(Pattern& pattern, int channel, const VoiceRule& rule, const std::vector<int>& notes,
                int transpose) {
  for (size_t row = 0; row < notes.size(); ++row) {
    size_t target = row + static_cast<size_t>(rule.delay);
    if (notes[row] == kNoNote || target >= pattern.rows.size()) continue;
    int note = notes[row] + rule.shift + (rule.transposed ? transpose : 0);
    pattern.rows[target][static_cast<size_t>(channel)] = Cell{note, rule.instrument};
  }
}

Pattern makePattern(const PatternLines& lines, int channels, int transpose) {
  Pattern pattern;
  pattern.rows.assign(16, std::vector<Cell>(static_cast<size_t>(channels)));
  for (int channel = 0; channel < channels && channel < kVoices; ++channel) {
    const VoiceRule& rule = kVoiceRules[static_cast<size_t>(channel)];
    placeVoice(pattern, channel, rule, lineOf(lines, rule.source), transpose);
  }
  return pattern;
}

}  // namespace

int parseNote(std::string_view name) {
  static constexpr std::string_view kLetters = "C-D-EF-G-A-B";
  if (name.size() != 3 || name[2] < '0' || name[2] > '9') return kNoNote;
  size_t semitone = kLetters.find(name[0]);
  if (semitone == std::string_view::npos || name[0] == '-') return kNoNote;
  int sharp = name[1] == '#' ? 1 : 0;
  if (!sharp && name[1] != '-') return kNoNote;
  return (name[2] - '0') * 12 + static_cast<int>(semitone) + sharp;
}

Song demoTune(const TuneShape& shape) {
  Song song;
  song.title = shape.title;
  song.channels = shape.channels;
  song.speed = shape.speed;
  song.tempo = shape.tempo;
  song.order = shape.order;
  song.instruments = {
      toneInstrument("Square lead", Wave::Square, kToneLength, 56),
      toneInstrument("Saw bass", Wave::Saw, kToneLength, 80),
      drumInstrument("Noise drum", kDrumLength),
      toneInstrument("Sine pad", Wave::Sine, kToneLength, 72),
  };
  for (const auto& lines : kLines) song.patterns.push_back(makePattern(lines, shape.channels, shape.transpose));
  return song;
}

}  // namespace zem::demo
