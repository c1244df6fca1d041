// A module decoder: turns a module file's bytes into stereo frames, 16-bit or float, and
// tells what the song is and what each channel plays at the moment. Three engines stand
// behind it: libopenmpt with 16-bit output (ZEM.EXE), libopenmpt with float output
// (ZEM32.EXE), libxmp (VOK.EXE).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/audio_format.h"

namespace zem {

enum class Engine { OpenMpt, OpenMptFloat, Xmp };

struct DecoderSettings {
  int rate = 44100;
  bool highQuality = false;  // a longer interpolation filter
  bool loop = false;         // start again at the song's end instead of ending
};

struct SongInfo {
  std::string title;
  std::string format;   // the format's long name
  std::string tracker;  // the program that wrote the file, when the engine can tell
  int channels = 0;
  int orders = 0;
  double seconds = 0;  // one pass through the song
  // The instrument names, or the sample names of a format without instruments, one per
  // slot of the file: where module authors leave their greetings.
  std::vector<std::string> instrumentNames;
  std::string message;  // the song message; empty when the format has none
};

struct SongPosition {
  int order = 0;
  int pattern = 0;
  int row = 0;
  int patternRows = 0;
  int speed = 0;  // ticks per row
  int tempo = 0;
  double seconds = 0;  // within the song, however often it has looped
  int loops = 0;       // times the song has started again at its loop
};

// Notes count from 1 (C-0) upwards; these stand for the notes that stop one.
inline constexpr int kNoteOff = -1;
inline constexpr int kNoteCut = -2;
inline constexpr int kNoteFade = -3;

// What one channel plays now.
struct ChannelState {
  float left = 0;   // level on each side, 0 to 1
  float right = 0;
  int note = 0;        // the last note struck; 0 none yet
  int instrument = 0;  // 1-based; 0 none yet
  int volume = -1;     // 0 to 64; -1 when the engine does not tell
  std::string effect;  // the current row's effect and parameter; empty for none
  bool muted = false;  // silenced by the user; its levels stay 0
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  virtual const SongInfo& info() const = 0;
  virtual SongPosition position() const = 0;
  // One entry per channel, as of the last render.
  virtual const std::vector<ChannelState>& channels() const = 0;
  // The form the engine makes its samples in: Signed16 or Float32. Asked for the other
  // form, the decoder converts.
  virtual SampleType sampleType() const = 0;
  // Up to `frames` interleaved stereo frames; fewer, or 0, at the song's end. Floats are
  // in -1..1.
  virtual size_t render(float* stereo, size_t frames) = 0;
  virtual size_t render(int16_t* stereo, size_t frames) = 0;
  // Plays on from the first row of the order position (0-based, within the song).
  virtual void jumpToOrder(int order) = 0;
  // Plays on from `seconds` into the song, within 0 and its length.
  virtual void seek(double seconds) = 0;
  // Silences a channel (0-based) or lets it sound again.
  virtual void setMuted(int channel, bool muted) = 0;
  // The songs of the file, 1 for most; selecting one makes info() tell of it.
  virtual int subsongs() const { return 1; }
  virtual int subsong() const { return 0; }
  virtual void selectSubsong(int /*index*/) {}
};

struct DecoderResult {
  std::unique_ptr<Decoder> decoder;
  std::string error;
};

DecoderResult openDecoder(Engine engine, const std::string& bytes, const DecoderSettings& settings);

// The mixing rates an engine can render, in Hz.
int engineMinimumRate(Engine engine);
int engineMaximumRate(Engine engine);

}  // namespace zem
