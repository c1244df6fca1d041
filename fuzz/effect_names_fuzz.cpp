// Fuzz target: the effect names of any ZEM.INI text. Names only grow by characters of the
// file; the chosen effect stays or becomes 12; without a "[Digi" line nothing is read.
// Input: the effect loaded from VORIREVA.CFG, then the file's text.
#include <string>
#include <string_view>

#include "config/effect_names.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zem;
using fuzz::check;

bool hasDigiLine(std::string_view text) {
  for (size_t at = text.find("[Digi"); at != std::string_view::npos;
       at = text.find("[Digi", at + 1)) {
    if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const int16_t loaded = input.takeByte() % 13;
  const std::string text = input.takeRest();

  const EffectList before;
  EffectList effects;
  int16_t effect = loaded;
  readEffectNames(text, effects, effect);

  check(effect == loaded || effect == kEffectUnavailable, "the effect stays or becomes 12");
  size_t added = 0;
  for (size_t n = 0; n < effects.names.size(); ++n) {
    const std::string& name = effects.names[n];
    check(name.starts_with(before.names[n]), "names are only appended to");
    check(name.find_first_of("\r\n") == std::string::npos, "a name never spans lines");
    added += name.size() - before.names[n].size();
  }
  check(added <= text.size(), "every appended character comes from the file");
  if (!hasDigiLine(text)) {
    check(effect == kEffectUnavailable, "without a [Digi line no effect is available");
    check(added == 0, "without a [Digi line no name is read");
  }
  return 0;
}
