// A RIFF WAVE file of PCM (8 or 16 bit) or IEEE float samples. The sizes in the header
// are written when the file is completed.
#include <cstdio>

#include "player/audio_output.h"

namespace zem {
namespace {

// Shifts the lowest byte out first, whatever the machine's own byte order: 44100, or 0xAC44, in 4
// bytes becomes 44 AC 00 00.
void appendLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> wavHeader(const AudioFormat& format, uint32_t dataBytes) {
  const int sampleBytes = bytesPerSample(format.sampleType);
  const uint16_t formatTag = format.sampleType == SampleType::Float32 ? 3 : 1;
  std::vector<uint8_t> header;
  appendTag(header, "RIFF");
  // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the fmt chunk and 8
  // of the data chunk's head make 36.
  appendLittle(header, 36 + dataBytes, 4);
  appendTag(header, "WAVE");
  appendTag(header, "fmt ");
  appendLittle(header, 16, 4);
  appendLittle(header, formatTag, 2);
  appendLittle(header, format.channels, 2);
  appendLittle(header, format.rate, 4);
  // Stereo at 44100 Hz with 16-bit samples gives 176400 here and 4 for the block align.
  appendLittle(header, format.rate * format.channels * sampleBytes, 4);  // bytes per second
  appendLittle(header, format.channels * sampleBytes, 2);                // block align
  appendLittle(header, 8 * sampleBytes, 2);
  appendTag(header, "data");
  appendLittle(header, dataBytes, 4);
  return header;
}

class WavOutput : public AudioOutput {
 public:
  explicit WavOutput(std::string path) : path_(std::move(path)) {}
  // Completes the file when the caller has not; after an earlier finish() file_ is null and
  // nothing more happens.
  ~WavOutput() override { finish(); }

  bool open(const AudioFormat& format, std::string& error) override {
    format_ = format;
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) {
      error = "Cannot write the WAV file " + path_;
      return false;
    }
    // Holds the place of the header with a data size of 0, as the length is not known yet.
    return writeBytes(wavHeader(format_, 0));
  }

  bool write(const float* samples, size_t frames) override {
    // Before open() or after finish() this is false, and nothing is counted.
    return file_ && writeData(encodeSamples(samples, frames * format_.channels, format_.sampleType));
  }

  bool write(const int16_t* samples, size_t frames) override {
    return file_ && writeData(encodeSamples(samples, frames * format_.channels, format_.sampleType));
  }

  void finish() override {
    if (!file_) return;
    // The header has the same 44 bytes whatever the sizes in it, so the second one covers the
    // first exactly and leaves the samples alone.
    std::fseek(file_, 0, SEEK_SET);
    writeBytes(wavHeader(format_, static_cast<uint32_t>(dataBytes_)));
    std::fclose(file_);
    file_ = nullptr;
  }

  bool isLive() const override { return false; }

 private:
  bool writeData(const std::vector<uint8_t>& bytes) {
    dataBytes_ += bytes.size();
    return writeBytes(bytes);
  }

  // Needs an open file_; a short write, as on a full disk, gives false.
  bool writeBytes(const std::vector<uint8_t>& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  }

  std::string path_;
  AudioFormat format_;
  std::FILE* file_ = nullptr;
  uint64_t dataBytes_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> makeWavOutput(const std::string& hostPath) {
  return std::make_unique<WavOutput>(hostPath);
}

}  // namespace zem
