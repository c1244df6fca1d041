// The libxmp engine. It renders one tick ("frame") at a time; the frames are buffered
// here so the player can ask for any count. The song's end is the moment its loop
// counter first moves on.
#include <xmp.h>

#include <algorithm>
#include <vector>

#include "player/decoder.h"

namespace zem {
namespace {

class XmpDecoder : public Decoder {
 public:
  XmpDecoder(xmp_context context, const DecoderSettings& settings)
      : context_(context), loop_(settings.loop), rate_(settings.rate) {
    xmp_set_player(context_, XMP_PLAYER_INTERP, settings.highQuality ? XMP_INTERP_SPLINE : XMP_INTERP_LINEAR);
    xmp_set_player(context_, XMP_PLAYER_MIX, 100);
    xmp_module_info module;
    xmp_get_module_info(context_, &module);
    info_.title = module.mod->name;
    info_.format = module.mod->type;
    info_.channels = module.mod->chn;
    info_.orders = module.mod->len;
    xmp_frame_info frame;
    xmp_get_frame_info(context_, &frame);
    info_.seconds = frame.total_time / 1000.0;
  }

  ~XmpDecoder() override {
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
  }

  const SongInfo& info() const override { return info_; }

  SongPosition position() const override {
    return {position_.order, position_.row, renderedFrames_ / static_cast<double>(rate_)};
  }

  size_t render(float* stereo, size_t frames) override {
    size_t done = 0;
    while (done < frames) {
      if (pendingAt_ == pending_.size() && !nextTick()) break;
      size_t take = std::min(frames - done, (pending_.size() - pendingAt_) / 2);
      for (size_t i = 0; i < 2 * take; ++i) stereo[2 * done + i] = pending_[pendingAt_ + i] / 32768.0f;
      pendingAt_ += 2 * take;
      done += take;
    }
    renderedFrames_ += done;
    return done;
  }

 private:
  bool nextTick() {
    if (ended_ || xmp_play_frame(context_) != 0) return false;
    xmp_frame_info frame;
    xmp_get_frame_info(context_, &frame);
    if (frame.loop_count > 0 && !loop_) {
      ended_ = true;
      return false;
    }
    position_ = {frame.pos, frame.row, 0};
    const int16_t* samples = static_cast<const int16_t*>(frame.buffer);
    pending_.assign(samples, samples + frame.buffer_size / sizeof(int16_t));
    pendingAt_ = 0;
    return true;
  }

  xmp_context context_;
  bool loop_;
  bool ended_ = false;
  int rate_;
  SongInfo info_;
  SongPosition position_;
  std::vector<int16_t> pending_;
  size_t pendingAt_ = 0;
  uint64_t renderedFrames_ = 0;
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
