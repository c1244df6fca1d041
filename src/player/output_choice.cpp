// The ZEM_OUTPUT setting: which output the player uses.
#include <string_view>

#include "player/audio_output.h"

namespace zem {

// A null setting counts as an empty one and picks the default device. A prefix with nothing after
// it, such as a bare "wav:", falls through to the error, which comes with a null output.
OutputChoice chooseOutput(const char* setting) {
  std::string_view text = setting ? setting : "";
  if (text.empty()) return {makeDeviceOutput("default"), {}};
  if (text == "null") return {makeNullOutput(), {}};
  if (text.starts_with("wav:") && text.size() > 4)
    return {makeWavOutput(std::string(text.substr(4))), {}};
  if (text.starts_with("device:") && text.size() > 7)
    return {makeDeviceOutput(std::string(text.substr(7))), {}};
  return {nullptr, "ZEM_OUTPUT must be wav:FILE, null or device:NAME, not " + std::string(text)};
}

}  // namespace zem
