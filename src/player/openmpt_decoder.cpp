// The libopenmpt engines: one renders 16-bit samples (its floats are made from them), the
// other floats. Both render at full stereo separation; the player's mixing stage narrows
// or widens it. What a channel plays is read from the pattern cell of each new row; its
// level from the engine's meters. Channels are muted through its interactive extension.
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <streambuf>
#include <vector>

#include "player/decoder.h"

namespace zem {
namespace {

constexpr int kLinearFilter = 2;
constexpr int kSincFilter = 8;

// libopenmpt's numbers in a pattern cell.
constexpr int kLastNote = 120;
constexpr int kNoteFadeValue = 253;
constexpr int kNoteCutValue = 254;
constexpr int kNoteOffValue = 255;
constexpr int kVolumeColumnVolume = 1;  // the volume column sets the volume
constexpr int kSetVolumeEffect = 13;    // the effect that sets the volume ("C" in MOD)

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

int noteOf(int value) {
  switch (value) {
    case kNoteOffValue: return kNoteOff;
    case kNoteCutValue: return kNoteCut;
    case kNoteFadeValue: return kNoteFade;
    default: return value >= 1 && value <= kLastNote ? value : 0;
  }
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
    interactive_ = static_cast<openmpt::ext::interactive*>(module_.get_interface(openmpt::ext::interactive_id));
    fileTitle_ = module_.get_metadata("title");
    info_.title = fileTitle_;
    info_.format = module_.get_metadata("type_long");
    info_.tracker = module_.get_metadata("tracker");
    info_.channels = module_.get_num_channels();
    info_.orders = module_.get_num_orders();
    info_.seconds = module_.get_duration_seconds();
    info_.instrumentNames =
        module_.get_num_instruments() > 0 ? module_.get_instrument_names() : module_.get_sample_names();
    // "message" makes one up from the names when the file has none; the raw one does not.
    info_.message = module_.get_metadata("message_raw");
    channels_.resize(static_cast<size_t>(std::max(info_.channels, 0)));
    readRow();
  }

  int subsongs() const override { return module_.get_num_subsongs(); }
  int subsong() const override { return module_.get_selected_subsong(); }

  // A subsong has its own length, and its own name where the file gives one.
  void selectSubsong(int index) override {
    module_.select_subsong(std::clamp(index, 0, std::max(subsongs() - 1, 0)));
    info_.seconds = module_.get_duration_seconds();
    const std::vector<std::string> names = module_.get_subsong_names();
    const size_t at = static_cast<size_t>(module_.get_selected_subsong());
    info_.title = at < names.size() && !names[at].empty() ? names[at] : fileTitle_;
    loopBase_ = 0;
    rowPattern_ = -1;
    readRow();
  }

  void seek(double seconds) override {
    loopBase_ = position().loops;
    module_.set_position_seconds(std::clamp(seconds, 0.0, info_.seconds));
    rowPattern_ = -1;
    readRow();
  }

  void setMuted(int channel, bool muted) override {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return;
    if (interactive_) interactive_->set_channel_mute_status(channel, muted);
    channels_[static_cast<size_t>(channel)].muted = muted;
    if (muted) channels_[static_cast<size_t>(channel)].left = channels_[static_cast<size_t>(channel)].right = 0;
  }

  const SongInfo& info() const override { return info_; }

  SongPosition position() const override {
    SongPosition at;
    at.order = module_.get_current_order();
    at.pattern = module_.get_current_pattern();
    at.row = module_.get_current_row();
    at.patternRows = module_.get_pattern_num_rows(at.pattern);
    at.speed = module_.get_current_speed();
    at.tempo = module_.get_current_tempo();
    // A looping song's clock runs on past its length; the passes are counted from it.
    const double played = module_.get_position_seconds();
    const int passes = info_.seconds > 0 ? static_cast<int>(std::floor(played / info_.seconds)) : 0;
    at.seconds = played - passes * info_.seconds;
    at.loops = loopBase_ + std::max(passes, 0);
    return at;
  }

  const std::vector<ChannelState>& channels() const override { return channels_; }

  SampleType sampleType() const override { return float_ ? SampleType::Float32 : SampleType::Signed16; }

  size_t render(float* stereo, size_t frames) override { return followed(renderFloats(stereo, frames)); }

  size_t render(int16_t* stereo, size_t frames) override {
    return followed(module_.read_interleaved_stereo(rate_, frames, stereo));
  }

  void jumpToOrder(int order) override {
    loopBase_ = position().loops;
    module_.set_position_order_row(std::clamp(order, 0, std::max(info_.orders - 1, 0)), 0);
    readRow();
  }

 private:
  // The 16-bit engine's own samples, as floats.
  size_t renderFloats(float* stereo, size_t frames) {
    if (float_) return module_.read_interleaved_stereo(rate_, frames, stereo);
    scratch_.resize(2 * frames);
    size_t done = module_.read_interleaved_stereo(rate_, frames, scratch_.data());
    for (size_t i = 0; i < 2 * done; ++i) stereo[i] = scratch_[i] / 32768.0f;
    return done;
  }

  // What the channels play after a render.
  size_t followed(size_t done) {
    readRow();
    readLevels();
    return done;
  }

  void readRow() {
    const int pattern = module_.get_current_pattern();
    const int row = module_.get_current_row();
    if (pattern == rowPattern_ && row == rowNumber_) return;
    rowPattern_ = pattern;
    rowNumber_ = row;
    for (size_t channel = 0; channel < channels_.size(); ++channel)
      readCell(pattern, row, static_cast<int>(channel), channels_[channel]);
  }

  // A note struck starts afresh: its volume is the sample's own until a command sets it,
  // and that one libopenmpt does not tell.
  void readCell(int pattern, int row, int channel, ChannelState& state) {
    auto command = [&](int which) { return module_.get_pattern_row_channel_command(pattern, row, channel, which); };
    if (int note = noteOf(command(openmpt::module::command_note)); note != 0) {
      state.note = note;
      if (note > 0) state.volume = -1;
    }
    if (int instrument = command(openmpt::module::command_instrument)) state.instrument = instrument;
    if (command(openmpt::module::command_volumeffect) == kVolumeColumnVolume)
      state.volume = std::min<int>(command(openmpt::module::command_volume), 64);
    const int effect = command(openmpt::module::command_effect);
    if (effect == kSetVolumeEffect) state.volume = std::min<int>(command(openmpt::module::command_parameter), 64);
    state.effect.clear();
    if (effect != 0)
      state.effect = module_.format_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_effect) +
                     module_.format_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_parameter);
  }

  void readLevels() {
    for (size_t channel = 0; channel < channels_.size(); ++channel) {
      const int index = static_cast<int>(channel);
      if (channels_[channel].muted) continue;
      channels_[channel].left = std::clamp(module_.get_current_channel_vu_left(index), 0.0f, 1.0f);
      channels_[channel].right = std::clamp(module_.get_current_channel_vu_right(index), 0.0f, 1.0f);
    }
  }

  openmpt::module_ext module_;
  openmpt::ext::interactive* interactive_ = nullptr;
  std::string fileTitle_;
  int loopBase_ = 0;  // passes counted before the last jump
  int rate_;
  bool float_;
  SongInfo info_;
  std::vector<ChannelState> channels_;
  int rowPattern_ = -1;
  int rowNumber_ = -1;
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
