// Fuzz target: the settings file reader over any bytes. A file too short leaves the
// record as it was; one naming an unknown player gives player 1 with its path as it was;
// whatever is read is saved and read back to the same record.
#include <string>

#include "config/settings_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zem;
using fuzz::check;

// Every stored field and the chosen player's path; the other paths are not in the file.
bool sameStored(const PlayerSettings& a, const PlayerSettings& b) {
  return encodeSettings(a).bytes == encodeSettings(b).bytes &&
         a.chosenPlayerPath() == b.chosenPlayerPath();
}

void checkSavedAgain(const PlayerSettings& settings) {
  const EncodedSettings saved = encodeSettings(settings);
  check(saved.unfitField.empty(), "what was read can be saved");
  check(saved.bytes.size() >= kSettingsLayoutBytes, "a saved file holds the whole layout");
  PlayerSettings reread;
  check(decodeSettings(saved.bytes, reread) == DecodeResult::Loaded, "a saved file reads back");
  check(sameStored(settings, reread), "a saved file reads back to the same settings");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const PlayerSettings initial;
  PlayerSettings settings;
  switch (decodeSettings(bytes, settings)) {
    case DecodeResult::TooShort:
      check(sameStored(settings, initial), "a file too short changes no setting");
      return 0;
    case DecodeResult::UnknownPlayer:
      check(settings.player == 1 && settings.playerPath[1] == initial.playerPath[1],
            "an unknown player gives player 1 with its path as it was");
      break;
    case DecodeResult::Loaded:
      check(settings.player >= 1 && settings.player <= 3, "a loaded file names player 1 to 3");
      break;
  }
  checkSavedAgain(settings);
  return 0;
}
