// The libxmp engine. It renders one tick ("frame") at a time; the frames are buffered
// here so the player can ask for any count. The song's end is the moment its loop
// counter first moves on. Each tick also says what every channel plays: the row's event,
// the channel's volume after envelopes and its pan, and where in its sample it is; the
// level of each side is the sample's peak just there, at that volume, panned. Its texts
// are the file's own bytes, code page 437 in the DOS trackers' files.
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/decoder.h"
#include "player/screen_text.h"

namespace zem {
namespace {

constexpr int kLastNote = 0x80;
constexpr int kFullVolume = 64;
constexpr float kCentrePan = 128.0f;
constexpr int kPeakWindow = 512;  // sample frames: about what a voice plays between two looks

// A text field of the file, up to its first NUL.
std::string nameText(const char* name, size_t size) { return utf8FromCp437(std::string_view(name, strnlen(name, size))); }

int noteOf(int value) {
  switch (value) {
    case XMP_KEY_OFF: return kNoteOff;
    case XMP_KEY_CUT: return kNoteCut;
    case XMP_KEY_FADE: return kNoteFade;
    default: return value >= 1 && value <= kLastNote ? value : 0;
  }
}

// libxmp's own effect numbers: the ProTracker ones are a single digit, the others two.
std::string effectText(const xmp_event& event) {
  if (event.fxt == 0 && event.fxp == 0) return {};
  char text[8];
  std::snprintf(text, sizeof text, event.fxt < 16 ? "%X%02X" : "%02X%02X", event.fxt, event.fxp);
  return text;
}

// The loudest sample value from `position` on, 0 to 1; nothing past the end of a sample
// that does not loop.
float samplePeak(const xmp_module& module, const xmp_channel_info& channel) {
  if (channel.sample >= module.smp) return 0;
  const xmp_sample& sample = module.xxs[channel.sample];
  if (!sample.data || sample.len <= 0 || (sample.flg & XMP_SAMPLE_SYNTH)) return 0;
  int from = static_cast<int>(channel.position);
  if (from >= sample.len) {
    if (!(sample.flg & XMP_SAMPLE_LOOP)) return 0;
    from = std::clamp(sample.lps, 0, sample.len - 1);
  }
  const int to = std::min(sample.len, from + kPeakWindow);
  int peak = 0;
  if (sample.flg & XMP_SAMPLE_16BIT) {
    const int16_t* data = reinterpret_cast<const int16_t*>(sample.data);
    for (int at = from; at < to; ++at) peak = std::max(peak, std::abs(static_cast<int>(data[at])));
    return peak / 32768.0f;
  }
  const int8_t* data = reinterpret_cast<const int8_t*>(sample.data);
  for (int at = from; at < to; ++at) peak = std::max(peak, std::abs(static_cast<int>(data[at])));
  return peak / 128.0f;
}

class XmpDecoder : public Decoder {
 public:
  XmpDecoder(xmp_context context, const DecoderSettings& settings)
      : context_(context), loop_(settings.loop), rate_(settings.rate) {
    xmp_set_player(context_, XMP_PLAYER_INTERP, settings.highQuality ? XMP_INTERP_SPLINE : XMP_INTERP_LINEAR);
    xmp_set_player(context_, XMP_PLAYER_MIX, 100);
    xmp_module_info module;
    xmp_get_module_info(context_, &module);
    module_ = module.mod;
    info_.title = nameText(module.mod->name, sizeof module.mod->name);
    info_.format = nameText(module.mod->type, sizeof module.mod->type);
    info_.channels = module.mod->chn;
    info_.orders = module.mod->len;
    for (int i = 0; i < module.mod->ins; ++i)
      info_.instrumentNames.push_back(nameText(module.mod->xxi[i].name, sizeof module.mod->xxi[i].name));
    if (module.comment) info_.message = utf8FromCp437(module.comment);
    for (int i = 0; i < module.num_sequences; ++i)
      sequences_.push_back({module.seq_data[i].entry_point, module.seq_data[i].duration / 1000.0});
    xmp_frame_info frame;
    xmp_get_frame_info(context_, &frame);
    info_.seconds = frame.total_time / 1000.0;
    position_.speed = module.mod->spd;
    position_.tempo = module.mod->bpm;
    channels_.resize(static_cast<size_t>(std::clamp(info_.channels, 0, XMP_MAX_CHANNELS)));
  }

  ~XmpDecoder() override {
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
  }

  const SongInfo& info() const override { return info_; }

  // The time of the tick being heard, and how far into it.
  // libxmp's clock starts again at the loop and counts the loops; a clock past the
  // song's length counts as a loop as well, should it run on.
  SongPosition position() const override {
    SongPosition at = position_;
    const double played = at.seconds + static_cast<double>(pendingAt_ / 2) / rate_;
    const int passes = info_.seconds > 0 ? static_cast<int>(std::floor(played / info_.seconds)) : 0;
    at.seconds = played - passes * info_.seconds;
    at.loops = loopBase_ + std::max(passes, 0) + (startLoops_ < 0 ? 0 : loopCount_ - startLoops_);
    return at;
  }

  int subsongs() const override { return std::max(static_cast<int>(sequences_.size()), 1); }
  int subsong() const override { return subsong_; }

  // libxmp plays the sequence its entry order belongs to, and ends it there.
  void selectSubsong(int index) override {
    if (sequences_.empty()) return;
    subsong_ = std::clamp(index, 0, static_cast<int>(sequences_.size()) - 1);
    const Sequence& sequence = sequences_[static_cast<size_t>(subsong_)];
    xmp_set_position(context_, sequence.entry);
    dropPending();
    info_.seconds = sequence.seconds;
    loopBase_ = 0;
    ended_ = false;
    position_.order = sequence.entry;
    position_.row = 0;
    position_.seconds = 0;
    startLoops_ = -1;
  }

  // libxmp seeks to the start of the order that holds the time; the ticks from there to
  // the time are played here and not heard.
  void seek(double seconds) override {
    loopBase_ = position().loops;
    startLoops_ = -1;
    seconds = std::clamp(seconds, 0.0, info_.seconds);
    xmp_seek_time(context_, static_cast<int>(seconds * 1000));
    dropPending();
    position_.seconds = seconds;
    while (nextTick() && position_.seconds + static_cast<double>(pending_.size() / 2) / rate_ <= seconds) {
    }
  }

  void setMuted(int channel, bool muted) override {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return;
    xmp_channel_mute(context_, channel, muted ? 1 : 0);
    ChannelState& state = channels_[static_cast<size_t>(channel)];
    state.muted = muted;
    if (muted) state.left = state.right = 0;
  }

  const std::vector<ChannelState>& channels() const override { return channels_; }

  SampleType sampleType() const override { return SampleType::Signed16; }

  size_t render(float* stereo, size_t frames) override {
    return renderAs(stereo, frames, [](int16_t sample) { return sample / 32768.0f; });
  }

  size_t render(int16_t* stereo, size_t frames) override {
    return renderAs(stereo, frames, [](int16_t sample) { return sample; });
  }

  // libxmp moves at its next tick; what is buffered of the old place is dropped, and the
  // new place is told at once.
  void jumpToOrder(int order) override {
    order = std::clamp(order, 0, std::max(info_.orders - 1, 0));
    loopBase_ = position().loops;
    startLoops_ = -1;
    xmp_set_position(context_, order);
    dropPending();
    position_.order = order;
    position_.row = 0;
  }

 private:
  struct Sequence {
    int entry;       // its first order
    double seconds;  // one pass through it
  };

  void dropPending() {
    pending_.clear();
    pendingAt_ = 0;
  }

  // The buffered ticks' samples, each in the form `convert` makes.
  template <typename Sample, typename Convert>
  size_t renderAs(Sample* stereo, size_t frames, Convert convert) {
    size_t done = 0;
    while (done < frames) {
      if (pendingAt_ == pending_.size() && !nextTick()) break;
      size_t take = std::min(frames - done, (pending_.size() - pendingAt_) / 2);
      for (size_t i = 0; i < 2 * take; ++i) stereo[2 * done + i] = convert(pending_[pendingAt_ + i]);
      pendingAt_ += 2 * take;
      done += take;
    }
    return done;
  }

  bool nextTick() {
    if (ended_ || xmp_play_frame(context_) != 0) return false;
    xmp_frame_info frame;
    xmp_get_frame_info(context_, &frame);
    if (startLoops_ < 0) startLoops_ = frame.loop_count;
    loopCount_ = frame.loop_count;
    if (frame.loop_count > startLoops_ && !loop_) {
      ended_ = true;
      return false;
    }
    readPosition(frame);
    for (size_t channel = 0; channel < channels_.size(); ++channel)
      readChannel(*module_, frame.channel_info[channel], channels_[channel]);
    const int16_t* samples = static_cast<const int16_t*>(frame.buffer);
    pending_.assign(samples, samples + frame.buffer_size / sizeof(int16_t));
    pendingAt_ = 0;
    return true;
  }

  // frame.time is the time at the end of this tick.
  void readPosition(const xmp_frame_info& frame) {
    const double tickSeconds = static_cast<double>(frame.buffer_size / (2 * sizeof(int16_t))) / rate_;
    position_ = {frame.pos, frame.pattern, frame.row, frame.num_rows, frame.speed, frame.bpm,
                 std::max(frame.time / 1000.0 - tickSeconds, 0.0)};
  }

  static void readChannel(const xmp_module& module, const xmp_channel_info& channel, ChannelState& state) {
    const xmp_event& event = channel.event;
    if (int note = noteOf(event.note); note != 0) state.note = note;
    if (event.ins != 0) state.instrument = event.ins;
    state.volume = state.instrument != 0 ? std::min<int>(channel.volume, kFullVolume) : -1;
    const float level = std::max(state.volume, 0) / static_cast<float>(kFullVolume) * samplePeak(module, channel);
    const float sounding = state.muted ? 0.0f : level;
    state.left = sounding * std::min(1.0f, (255 - channel.pan) / kCentrePan);
    state.right = sounding * std::min(1.0f, channel.pan / kCentrePan);
    state.effect = effectText(event);
  }

  xmp_context context_;
  const xmp_module* module_ = nullptr;
  bool loop_;
  bool ended_ = false;
  int rate_;
  SongInfo info_;
  SongPosition position_;
  std::vector<ChannelState> channels_;
  std::vector<int16_t> pending_;
  size_t pendingAt_ = 0;
  std::vector<Sequence> sequences_;
  int subsong_ = 0;
  int loopBase_ = 0;    // passes counted before the last jump
  int startLoops_ = -1;  // libxmp's loop count at the last jump; -1 until the next tick
  int loopCount_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> openXmpDecoder(const std::string& bytes, const DecoderSettings& settings,
                                        std::string& error) {
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    xmp_free_context(context);
    error = "Not a playable module";
    return nullptr;
  }
  if (xmp_start_player(context, settings.rate, 0) != 0) {
    xmp_release_module(context);
    xmp_free_context(context);
    error = "The mixing rate " + std::to_string(settings.rate) + " Hz cannot be played";
    return nullptr;
  }
  return std::make_unique<XmpDecoder>(context, settings);
}

}  // namespace zem
