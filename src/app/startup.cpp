#include "app/startup.h"

#include <memory>
#include <string>
#include <vector>

#include "app/command_tail.h"
#include "app/help_screen.h"
#include "app/main_loop.h"
#include "app/shell.h"
#include "catalogue/directory.h"
#include "config/effect_names.h"
#include "config/settings_file.h"
#include "console/console_factory.h"
#include "platform/dos_file_system.h"
#include "platform/host_arguments.h"
#include "platform/programs.h"
#include "platform/swapper.h"
#include "app/shell_commands.h"

namespace zem {
namespace {

constexpr int kExitError = 1;

bool companionFilesPresent(Console& console, FileSystem& files) {
  for (const char* name : {kSettingsFileName, kSwapperProgram}) {
    if (!files.fileExists(name)) {
      console.write(std::string("Error: ") + name + " not found!");
      return false;
    }
  }
  return true;
}

// Host paths among the arguments (~/mods, ./mods) become DOS paths before the tail is
// joined, so the shell starts in that folder.
std::string commandTailOf(int argc, char** argv, DosFileSystem& files) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(hostArgumentToDos(argv[i], files));
  return joinCommandTail(arguments);
}

}  // namespace

int runShell(int argc, char** argv) {
  DosFileSystem files;
  exportHomeFolder();
  const bool swapperWaiting = swapperWaits();
  std::unique_ptr<Console> console = makeConsole(swapperWaiting);
  if (!companionFilesPresent(*console, files)) return kExitError;

  CommandTail tail = parseCommandTail(commandTailOf(argc, argv, files));
  ShellInterpreter commands(files, *console);
  Shell shell{*console, files, commands, {}, {}, {}, {}, {}, swapperWaiting};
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
  if (!settings.notice.empty()) console->writeLine(settings.notice);
  loadEffectNames(files, shell.effects, shell.settings.effect);

  if (chooseStartDirectory(tail.startDirectory, shell.catalogue, files, commands, *console) ==
      StartOutcome::EndProgram)
    return kExitError;
  LoopEnd end = runMainLoop(shell);
  if (!end.startSwapper) return end.status;
  console.reset();  // the terminal is given back, the last screen left on it
  becomeSwapper(files);
  return kExitError;
}

}  // namespace zem
