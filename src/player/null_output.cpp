// The output that keeps nothing: rendering for its own sake, as fast as it goes.
#include "player/audio_output.h"

namespace zem {
namespace {

class NullOutput : public AudioOutput {
 public:
  bool open(const AudioFormat&, std::string&) override { return true; }
  bool write(const float*, size_t) override { return true; }
  bool write(const int16_t*, size_t) override { return true; }
  void finish() override {}
  bool isLive() const override { return false; }
};

}  // namespace

std::unique_ptr<AudioOutput> makeNullOutput() { return std::make_unique<NullOutput>(); }

}  // namespace zem
