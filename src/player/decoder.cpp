// Picks the engine's decoder and the mixing rates each engine can render.
#include "player/decoder.h"

namespace zem {

// These two are declared here and not in the header, so a parameter list that differs from the
// definition shows up only at link time.
std::unique_ptr<Decoder> openOpenMptDecoder(const std::string& bytes, const DecoderSettings& settings,
                                            bool floatOutput, std::string& error);
std::unique_ptr<Decoder> openXmpDecoder(const std::string& bytes, const DecoderSettings& settings,
                                        std::string& error);

// The result carries the opener's decoder and its message together; both libopenmpt engines share
// one opener and differ only in the float flag.
DecoderResult openDecoder(Engine engine, const std::string& bytes, const DecoderSettings& settings) {
  DecoderResult result;
  if (engine == Engine::Xmp)
    result.decoder = openXmpDecoder(bytes, settings, result.error);
  else
    result.decoder = openOpenMptDecoder(bytes, settings, engine == Engine::OpenMptFloat, result.error);
  return result;
}

int engineMinimumRate(Engine) { return 4000; }

int engineMaximumRate(Engine engine) { return engine == Engine::Xmp ? 48000 : 192000; }

}  // namespace zem
