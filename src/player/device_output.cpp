// The sound device through ALSA. "default" reaches whatever the machine plays through
// (a sound server or the card itself); "null" is a device that exists without hardware.
#include <alsa/asoundlib.h>

#include <chrono>
#include <thread>

#include "player/audio_output.h"

namespace zem {
namespace {

constexpr unsigned kDefaultLatencyMicroseconds = 150000;

// ALSA reports to stderr by itself; the player gives its own one-line message instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_format_t alsaFormat(SampleType type) {
  switch (type) {
    case SampleType::Unsigned8: return SND_PCM_FORMAT_U8;
    case SampleType::Signed16: return SND_PCM_FORMAT_S16_LE;
    case SampleType::Float32: return SND_PCM_FORMAT_FLOAT_LE;
  }
  return SND_PCM_FORMAT_S16_LE;
}

unsigned latencyMicroseconds(const AudioFormat& format) {
  if (format.bufferFrames <= 0) return kDefaultLatencyMicroseconds;
  return static_cast<unsigned>(1000000.0 * format.bufferFrames / format.rate);
}

class DeviceOutput : public AudioOutput {
 public:
  explicit DeviceOutput(std::string name) : name_(std::move(name)) {}
  ~DeviceOutput() override {
    if (pcm_) snd_pcm_close(pcm_);
  }

  bool open(const AudioFormat& format, std::string& error) override {
    snd_lib_error_set_handler(quietAlsa);
    format_ = format;
    // Opened without waiting: a device held by another program must not hang the player.
    int result = snd_pcm_open(&pcm_, name_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (result < 0) pcm_ = nullptr;
    if (result >= 0) result = snd_pcm_nonblock(pcm_, 0);
    if (result >= 0)
      result = snd_pcm_set_params(pcm_, alsaFormat(format.sampleType), SND_PCM_ACCESS_RW_INTERLEAVED,
                                  format.channels, format.rate, 1, latencyMicroseconds(format));
    if (result < 0) {
      error = "No usable sound device (" + name_ + "): " + snd_strerror(result);
      return false;
    }
    return true;
  }

  bool write(const float* samples, size_t frames) override {
    return play(encodeSamples(samples, frames * format_.channels, format_.sampleType), frames);
  }

  bool write(const int16_t* samples, size_t frames) override {
    return play(encodeSamples(samples, frames * format_.channels, format_.sampleType), frames);
  }

  void finish() override {
    if (pcm_) snd_pcm_drain(pcm_);
  }

  void discard() override {
    if (!pcm_) return;
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    paceFrames_ = 0;
  }

  bool isLive() const override { return true; }

 private:
  bool play(const std::vector<uint8_t>& bytes, size_t frames) {
    const size_t frameBytes = format_.channels * bytesPerSample(format_.sampleType);
    size_t done = 0;
    while (done < frames) {
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_, bytes.data() + done * frameBytes, frames - done);
      // An underrun (the user paused) or a suspend: start the stream again.
      if (written < 0) written = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
      if (written < 0) return false;
      done += static_cast<size_t>(written);
    }
    keepPace(frames);
    return true;
  }

  // A card holds the player back by itself; a device without hardware (the null device)
  // takes everything at once, so the player waits until the sound would have been played.
  void keepPace(size_t frames) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (paceFrames_ == 0) paceStart_ = now;
    paceFrames_ += frames;
    const double ahead = static_cast<double>(paceFrames_) / format_.rate -
                         std::chrono::duration<double>(now - paceStart_).count();
    const double allowed = latencyMicroseconds(format_) / 1e6;
    if (ahead < 0)
      paceFrames_ = 0;  // fell behind (a pause): the clock starts again
    else if (ahead > allowed)
      std::this_thread::sleep_for(std::chrono::duration<double>(ahead - allowed));
  }

  std::string name_;
  AudioFormat format_;
  snd_pcm_t* pcm_ = nullptr;
  uint64_t paceFrames_ = 0;
  std::chrono::steady_clock::time_point paceStart_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeDeviceOutput(const std::string& deviceName) {
  return std::make_unique<DeviceOutput>(deviceName);
}

}  // namespace zem
