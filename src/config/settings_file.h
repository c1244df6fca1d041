// VORIREVA.CFG: 23 bytes of settings in a fixed layout, then the chosen player's program
// path as text. Every byte value, 10, 13 and 26 included, is data.
#pragma once

#include <optional>
#include <string>

#include "config/player_settings.h"
#include "platform/file_system.h"

namespace zem {

inline constexpr const char* kSettingsFileName = "VORIREVA.CFG";
inline constexpr size_t kSettingsLayoutBytes = 23;

// The bytes saveSettings writes, or the name of the first field whose value does not fit
// its byte: such a record is never stored as something else.
struct EncodedSettings {
  std::string bytes;
  std::string unfitField;  // empty when every field fits
  int16_t unfitValue = 0;
};
EncodedSettings encodeSettings(const PlayerSettings& settings);

// Fills `settings` from the file's bytes, except for a file too short for the layout. A
// player number outside 1..3 gives player 1 with its initial path: the stored path was
// the unknown player's.
enum class DecodeResult { Loaded, TooShort, UnknownPlayer };
DecodeResult decodeSettings(const std::string& bytes, PlayerSettings& settings);

// `error` when the shell cannot start on the file; `notice` when it starts on player 1
// because the file named another number, one line for the message area.
struct SettingsLoad {
  std::string error;
  std::string notice;
};
SettingsLoad loadSettings(FileSystem& files, PlayerSettings& settings);

// An empty text on success, else the message to show.
std::string saveSettings(FileSystem& files, const PlayerSettings& settings);

}  // namespace zem
