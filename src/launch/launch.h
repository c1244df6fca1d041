// The launch of every outside command: the rows it runs in, the launch screen, and the
// choice between running it now and swapping the shell out; the list file of tagged
// songs that a play hands the player.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/catalogue.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "platform/file_system.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

inline constexpr int16_t kAutoScreenHeight = 1;

// The screen height setting, or under Auto the rows for the module counted last:
// half its instrument slots plus its channels (0 and 0 when none was counted).
int launchRows(int16_t screenHeight, int16_t channels, int16_t instrumentSlots);

// Writes VORIREVA.@@@ under "Generating list file...": one line per tag, in tag order.
// False, with the reason on the screen, when it cannot be written.
bool writeListFile(Console& console, FileSystem& files, const Catalogue& catalogue,
                   const TagList& tags, int rows);

// True when the upper-cased command holds the chosen player's path as stored (so a path
// stored with lower-case letters never matches, and an empty one always does).
bool commandRunsPlayer(const PlayerSettings& settings, const std::string& command);

enum class LaunchChoice { DirectRun, SwapOut };

// What a command line is for. Only a player or the command prompt is worth swapping the
// shell out for: the user's file commands and extractions (FileWork) always run under
// the shell, so that a tagged run goes on and the list follows what they did; so does
// the removal of the shell's own list file (ShellFile).
enum class CommandKind { Player, Prompt, FileWork, ShellFile };

// The launch screen for pendingCommand in `rows` rows, and how the command is to run:
// swapped out when the swapper is enabled, the command is a player's or the prompt's,
// and it runs the chosen player or the last key was "O".
LaunchChoice launchCommand(Console& console, const PlayerSettings& settings,
                           const ShellState& state, CommandKind kind, int rows);

}  // namespace zem
