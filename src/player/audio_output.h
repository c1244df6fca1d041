// Where the sound goes: the sound device, a WAV file or nothing. One output serves the
// whole run, so a WAV file holds every song played, in order.
#pragma once

#include <memory>
#include <string>

#include "player/audio_format.h"

namespace zem {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Opens with the format; false and a one-line message when it cannot.
  virtual bool open(const AudioFormat& format, std::string& error) = 0;
  // `frames` interleaved frames of the opened channel count, of floats or of 16-bit
  // samples; false when it failed.
  virtual bool write(const float* samples, size_t frames) = 0;
  virtual bool write(const int16_t* samples, size_t frames) = 0;
  // Plays what is queued to its end (the device) or completes the file.
  virtual void finish() = 0;
  // Drops what is queued: the user moved on.
  virtual void discard() {}
  // True for the sound device: it plays in real time and the user steers it.
  virtual bool isLive() const = 0;
};

struct OutputChoice {
  std::unique_ptr<AudioOutput> output;
  std::string error;
};

// From ZEM_OUTPUT: "wav:FILE", "null", "device:NAME" (a sound device by its ALSA name),
// or unset or empty for the default sound device.
OutputChoice chooseOutput(const char* setting);

std::unique_ptr<AudioOutput> makeWavOutput(const std::string& hostPath);
std::unique_ptr<AudioOutput> makeNullOutput();
std::unique_ptr<AudioOutput> makeDeviceOutput(const std::string& deviceName);

}  // namespace zem
