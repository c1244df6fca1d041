// The sound effects of the player, chosen with -f and defined in ZEM.INI's [Digi...]
// section: "EffectN = Name" names effect N for the shell, and "SettingsN = Kind key=value
// ..." gives the player its kind (Echo or Reverb) and parameters.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace zem {

struct EffectDefinition {
  std::string name;  // as the shell shows it
  std::string kind;  // "Echo" or "Reverb", any case
  std::map<std::string, double> parameters;  // keys in lower case
};

// Effect number to definition, from the text of ZEM.INI.
std::map<int, EffectDefinition> parseEffectDefinitions(const std::string& iniText);

// Works on interleaved stereo frames in place.
class AudioEffect {
 public:
  virtual ~AudioEffect() = default;
  virtual void process(float* stereo, size_t frames) = 0;
};

struct EffectResult {
  std::unique_ptr<AudioEffect> effect;
  std::string error;
};

EffectResult makeEffect(const EffectDefinition& definition, int rate);

// Echo: each channel repeats after `delayMs`, every repeat `feedback` as loud, mixed in at `mix`.
std::unique_ptr<AudioEffect> makeEcho(int rate, double delayMs, double feedback, double mix);
// Reverb: a dense tail of comb and all-pass filters; `room` 0..1 sets its length,
// `damping` 0..1 how fast the highs die, `mix` the wet share.
std::unique_ptr<AudioEffect> makeReverb(int rate, double room, double damping, double mix);

}  // namespace zem
