// The libopenmpt engines: one renders 16-bit samples, the other floats. Both render at
// full stereo separation; the player's mixing stage narrows or widens it.
#include <libopenmpt/libopenmpt.hpp>

#include <ostream>
#include <streambuf>
#include <vector>

#include "player/decoder.h"

namespace zem {
namespace {

constexpr int kLinearFilter = 2;
constexpr int kSincFilter = 8;

// libopenmpt writes its loader warnings to a stream; the player's screen is no place for them.
class DiscardBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

std::ostream& quietLog() {
  static DiscardBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

class OpenMptDecoder : public Decoder {
 public:
  OpenMptDecoder(const std::string& bytes, const DecoderSettings& settings, bool floatOutput)
      : module_(bytes.data(), bytes.size(), quietLog()), rate_(settings.rate), float_(floatOutput) {
    module_.set_repeat_count(settings.loop ? -1 : 0);
    module_.ctl_set_integer("dither", 0);  // the same song renders to the same samples
    module_.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH,
                             settings.highQuality ? kSincFilter : kLinearFilter);
    module_.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, 100);
    info_.title = module_.get_metadata("title");
    info_.format = module_.get_metadata("type_long");
    info_.channels = module_.get_num_channels();
    info_.orders = module_.get_num_orders();
    info_.seconds = module_.get_duration_seconds();
  }

  const SongInfo& info() const override { return info_; }

  SongPosition position() const override {
    return {module_.get_current_order(), module_.get_current_row(), module_.get_position_seconds()};
  }

  size_t render(float* stereo, size_t frames) override {
    if (float_) return module_.read_interleaved_stereo(rate_, frames, stereo);
    scratch_.resize(2 * frames);
    size_t done = module_.read_interleaved_stereo(rate_, frames, scratch_.data());
    for (size_t i = 0; i < 2 * done; ++i) stereo[i] = scratch_[i] / 32768.0f;
    return done;
  }

 private:
  openmpt::module module_;
  int rate_;
  bool float_;
  SongInfo info_;
  std::vector<int16_t> scratch_;
};

}  // namespace

std::unique_ptr<Decoder> openOpenMptDecoder(const std::string& bytes, const DecoderSettings& settings,
                                            bool floatOutput, std::string& error) {
  try {
    return std::make_unique<OpenMptDecoder>(bytes, settings, floatOutput);
  } catch (const std::exception& failure) {
    error = std::string("Not a playable module: ") + failure.what();
    return nullptr;
  }
}

}  // namespace zem
