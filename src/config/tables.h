// Fixed texts indexed by setting values.
#pragma once

#include <array>
#include <string_view>

namespace zem {

// Indexed by a toggle value; "On " ends in a blank so it covers "Off" completely.
inline constexpr std::array<std::string_view, 2> OnOffText = {"Off", "On "};

// Indexed by the sound card setting, which is passed to the player as it is.
inline constexpr std::array<std::string_view, 11> SoundCardTable = {
    "Auto-Detect",          "Sound Blaster",
    "Sound Blaster Pro",    "Pro Audio Spectrum",
    "Pro Audio Spectrum 16", "Sound Blaster 16",
    "Digital/Analog Converter", "Aria",
    "WinSoundSys/AudioTrix Pro", "Gravis UltraSound",
    "PC Speaker"};

inline constexpr std::array<std::string_view, 4> PlayerNames = {"", "Zemtone", "Zemtone/32",
                                                                "Voktone"};

}  // namespace zem
