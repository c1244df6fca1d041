/*
 * Works out the text rows for an outside command, draws its launch screen and answers whether the
 * shell swaps out. Both drawing functions set the rows before anything is written. Nothing is run
 * here: the caller gets a choice, or whether the list file was written.
 */
#include "launch/launch.h"

#include "console/primitives.h"
#include "launch/launch_files.h"
#include "platform/dos_names.h"

namespace zem {
namespace {

constexpr const char* kPromptCommand = "COMMAND";

}  // namespace

bool commandRunsPlayer(const PlayerSettings& settings, const std::string& command) {
  return dosUpper(command).find(settings.chosenPlayerPath()) != std::string::npos;
}

int launchRows(int16_t screenHeight, int16_t channels, int16_t instrumentSlots) {
  if (screenHeight == 25 || screenHeight == 43 || screenHeight == 50) return screenHeight;
  // Integer division: 31 slots and 8 channels give 15 + 8 = 23, so 43 rows.
  int m = instrumentSlots / 2 + channels;
  if (m >= 1 && m <= 22) return 25;
  if (m >= 23 && m <= 40) return 43;
  // Sums above 40 land here, and so do zero and negative ones.
  return 50;
}

bool writeListFile(Console& console, FileSystem& files, const Catalogue& catalogue,
                   const TagList& tags, int rows) {
  console.setRows(rows);
  showTitleScreen(console);
  console.writeLine("Generating list file...");
  std::string text;
  for (int position = 1; position <= tags.size(); ++position)
    text += catalogue.currentPath + catalogue.entry(tags.element(position)).fileName + "\r\n";
  bool written = files.writeFile(kListFileName, text);
  if (!written) console.writeLine(std::string("Cannot write ") + kListFileName + ".");
  console.setBackground(0);
  return written;
}

LaunchChoice launchCommand(Console& console, const PlayerSettings& settings,
                           const ShellState& state, CommandKind kind, int rows) {
  console.setRows(rows);
  console.setBackground(0);
  showTitleScreen(console);
  console.writeLine("Loading: " + state.pendingCommand);
  if (state.pendingCommand == kPromptCommand) {
    // Back over the "Loading:" line, which the longer hint covers completely.
    console.moveTo(2, 1);
    console.writeLine("Type EXIT to return to ZEM Shell");
  }
  // The kind must be tested as well, since an empty player path matches every command and a typed
  // reply can leave "O" as the last key.
  const bool maySwap = kind == CommandKind::Player || kind == CommandKind::Prompt;
  bool swap = !state.swapperDisabled && maySwap &&
              (commandRunsPlayer(settings, state.pendingCommand) || state.lastKey == "O");
  return swap ? LaunchChoice::SwapOut : LaunchChoice::DirectRun;
}

}  // namespace zem
