// A module decoder: turns a module file's bytes into stereo float frames. Three engines
// stand behind it: libopenmpt with 16-bit output (ZEM.EXE), libopenmpt with float output
// (ZEM32.EXE), libxmp (VOK.EXE).
#pragma once

#include <memory>
#include <string>

namespace zem {

enum class Engine { OpenMpt, OpenMptFloat, Xmp };

struct DecoderSettings {
  int rate = 44100;
  bool highQuality = false;  // a longer interpolation filter
  bool loop = false;         // start again at the song's end instead of ending
};

struct SongInfo {
  std::string title;
  std::string format;  // the format's long name
  int channels = 0;
  int orders = 0;
  double seconds = 0;  // one pass through the song
};

struct SongPosition {
  int order = 0;
  int row = 0;
  double seconds = 0;
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  virtual const SongInfo& info() const = 0;
  virtual SongPosition position() const = 0;
  // Up to `frames` interleaved stereo frames; fewer, or 0, at the song's end.
  virtual size_t render(float* stereo, size_t frames) = 0;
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
