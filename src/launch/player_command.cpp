/*
 * Builds the player's command line from the settings: program path, then the song or the list
 * file, then the options. Tables pair option letters with settings fields, and playerOptions walks
 * them in a fixed order, adding an option only when its condition holds. Every option text starts
 * with its own space, so pieces are simply appended.
 */
#include "launch/player_command.h"

#include <cstddef>

#include "launch/launch_files.h"
#include "platform/quoting.h"

namespace zem {
namespace {

// A setting that appears as its option letters followed by its value.
struct NumberOption {
  const char* text;
  int16_t PlayerSettings::*field;
  // Decides from the value whether the option is written at all; a refused value leaves no trace
  // on the line.
  bool (*given)(int16_t value);
};

// A setting that appears as its option letters alone, when it holds `value` exactly.
struct SwitchOption {
  const char* text;
  int16_t PlayerSettings::*field;
  int16_t value;
};

// Table order is the order on the command line. With card 5, port 0 and IRQ 7 the line starts "
// -c5 -i7".
constexpr NumberOption kHardwareOptions[] = {
    {" -c", &PlayerSettings::soundCard, [](int16_t v) { return v != 0; }},
    {" -p", &PlayerSettings::port, [](int16_t v) { return v != 0; }},
    {" -i", &PlayerSettings::irq, [](int16_t v) { return v != 0; }},
    {" -d", &PlayerSettings::dma, [](int16_t v) { return v != 0; }},
    {" -s", &PlayerSettings::samplingRate, [](int16_t v) { return v != 21; }},
    {" -n", &PlayerSettings::stereoPanning, [](int16_t v) { return v != 64; }},
    {" -f", &PlayerSettings::effect, [](int16_t v) { return v < 11; }},  // 11 Default, 12 none
};

constexpr SwitchOption kSwitchOptions[] = {
    {" -l", &PlayerSettings::looping, 0},        {" -o", &PlayerSettings::randomPlay, 1},
    {" -q", &PlayerSettings::qualityMode, 1},    {" -m", &PlayerSettings::stereoPlay, 0},
    {" -8", &PlayerSettings::eightBitMode, 1},   {" -g", &PlayerSettings::gusDmaDownload, 0},
    {" -gt", &PlayerSettings::gusTimer, 0},
};

// Kept apart from the other switches because these follow the volume and buffer options.
constexpr SwitchOption kMemoryOptions[] = {
    {" -e", &PlayerSettings::extendedTempos, 0},
    {" -b", &PlayerSettings::emsUsage, 0},
};

// Taking the array by reference keeps its length, so one loop serves tables of different sizes.
template <std::size_t N>
void appendSwitches(std::string& line, const PlayerSettings& settings,
                    const SwitchOption (&options)[N]) {
  for (const SwitchOption& option : options)
    if (settings.*option.field == option.value) line += option.text;
}

}  // namespace

std::string playerOptions(const PlayerSettings& settings) {
  std::string line;
  for (const NumberOption& option : kHardwareOptions) {
    int16_t value = settings.*option.field;
    if (option.given(value)) line += option.text + std::to_string(value);
  }
  appendSwitches(line, settings, kSwitchOptions);
  // Written for every value, zero included, so the options are never empty.
  line += " -a" + std::to_string(settings.defaultVolume);
  if (settings.dmaBuffer > 0) line += " -t" + std::to_string(settings.dmaBuffer);
  appendSwitches(line, settings, kMemoryOptions);
  // A lone "." gives the bare switch and an empty setting gives none; other text follows the
  // letters without a space, so "DIR" becomes " -wDIR".
  if (settings.dosCommand == ".") line += " -w";
  else if (!settings.dosCommand.empty()) line += " -w" + settings.dosCommand;
  return line;
}

std::string buildPlayerCommand(const PlayerSettings& settings, const Catalogue& catalogue,
                               int16_t selectedIndex, bool playList) {
  std::string line = settings.chosenPlayerPath() + " ";
  // selectedIndex is not read in this case. The list file must already have been written, as only
  // its name goes on the line.
  if (playList) line += std::string("@") + kListFileName;
  else line += quoteArgument(catalogue.currentPath + catalogue.entry(selectedIndex).fileName);
  return line + playerOptions(settings);
}

}  // namespace zem
