#include "app/startup.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tail.h"
#include "app/help_screen.h"
#include "app/main_loop.h"
#include "app/shell.h"
#include "catalogue/directory.h"
#include "catalogue/header_threads.h"
#include "catalogue/list_place.h"
#include "config/effect_names.h"
#include "config/settings_file.h"
#include "console/console_factory.h"
#include "platform/dos_file_system.h"
#include "platform/heap_release.h"
#include "platform/home_lock.h"
#include "platform/host_arguments.h"
#include "platform/leftover_saves.h"
#include "platform/programs.h"
#include "platform/swapper.h"
#include "app/shell_commands.h"

namespace zem {
namespace {

constexpr int kExitError = 1;
constexpr const char* kNeedsATerminal =
    "vorireva: needs a terminal of 80 x 50, or the window (zem-shell --window,\n"
    "or scripts/run.sh --window), or VORIREVA_KEYS=FILE for a scripted run.\n";

bool companionFilesPresent(Console& console, FileSystem& files) {
  for (const char* name : {kSettingsFileName, kSwapperProgram}) {
    if (!files.fileExists(name)) {
      console.write(std::string("Error: ") + name + " not found!");
      return false;
    }
  }
  return true;
}

// The command tail, and whether a host path among the arguments named no folder.
struct ProgramArguments {
  std::string tail;
  bool missingFolder = false;
};

// Host paths among the arguments (~/mods, ./mods) become DOS paths before the tail is
// joined, so the shell starts in that folder. One that names no folder stays out of the
// tail: read as DOS text it could turn into an option (/home/... into /H).
ProgramArguments argumentsOf(int argc, char** argv, DosFileSystem& files) {
  ProgramArguments result;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::optional<std::string> word = hostArgumentToDos(argv[i], files);
    if (word) words.push_back(*word);
    else result.missingFolder = true;
  }
  result.tail = joinCommandTail(words);
  return result;
}

}  // namespace

int runShell(int argc, char** argv) {
  returnLargeBlocksWhenFreed();
  // Before anything is opened: a run that cannot be shown leaves the home as it was.
  if (noTerminalToDrawIn()) {
    std::fputs(kNeedsATerminal, stderr);
    return kExitError;
  }
  // Ready by the time the first folder is read, on other cores meanwhile.
  startHeaderThreads();
  DosFileSystem files;
  const bool swapperWaiting = swapperWaits();
  // Before anything in the home is touched. A restarted shell runs under the lock its
  // swapper holds.
  HomeLock lock = swapperWaiting ? HomeLock() : HomeLock::take();
  std::unique_ptr<Console> console = makeConsole(swapperWaiting);
  // From the first listing on, a wait for another program's aliases shows on the screen.
  MessageAreaAliasListener aliasListener(*console);
  files.setAliasStoreListener(&aliasListener);
  if (lock.inUse()) {
    console->write("Error: Another VORIREVA is running in " + files.currentDirectory() + "!");
    return kExitError;
  }
  exportHomeFolder();
  exportLastSongFile(std::string(kLastSongFileName));
  removeLeftoverSaves();
  if (!companionFilesPresent(*console, files)) return kExitError;

  ProgramArguments arguments = argumentsOf(argc, argv, files);
  CommandTail tail = parseCommandTail(arguments.tail);
  ShellInterpreter commands(files, *console);
  Shell shell{*console, files, commands, {}, {}, {}, {}, {}, swapperWaiting, {}, &aliasListener};
  FolderHistory folderHistory = FolderHistory::standard();
  shell.folderHistory = &folderHistory;
  for (int i = 0; i < tail.swapperDisabledWords; ++i) {
    console->writeLine("Swapper disabled.");
    shell.state.swapperDisabled = true;
    shell.state.memoryAllowance = 0;
  }
  if (tail.showHelp) {
    showHelpScreen(*console);
    return 0;
  }

  SettingsLoad settings = loadSettings(files, shell.settings);
  if (!settings.error.empty()) {
    console->writeLine(settings.error);
    return kExitError;
  }
  shell.startupNotice = settings.notice;
  loadEffectNames(files, shell.effects, shell.settings.effect);

  // Where a start directory is tested: the options have had their say by now.
  if (arguments.missingFolder) {
    reportMissingStartDirectory(*console);
    return kExitError;
  }
  if (chooseStartDirectory(tail.startDirectory, shell.catalogue, files, commands, *console) ==
      StartOutcome::EndProgram)
    return kExitError;
  LoopEnd end = runMainLoop(shell);
  if (!end.startSwapper) return end.status;
  files.setAliasStoreListener(nullptr);  // the swapper has no screen: notices go to stderr
  console.reset();  // the terminal is given back, the last screen left on it
  lock.handOverToSwapper();
  becomeSwapper(files);
  return kExitError;
}

}  // namespace zem
