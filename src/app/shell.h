// Everything one run of the shell works on: the platform it runs over, and the single
// catalogue, tag list, settings record and loop state of the run.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/reading_progress.h"
#include "config/effect_list.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "platform/folder_history.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

struct Shell {
  Console& console;
  FileSystem& files;
  CommandRunner& commands;
  PlayerSettings settings;
  EffectList effects;
  Catalogue catalogue;
  TagList tags;
  ShellState state;
  // A swapper started this run and waits for it to end (set at start-up).
  bool swapperWaits = false;
  // What start-up has to say in the message area once the list is shown.
  std::string startupNotice;
  // The alias store's notice, shown in the message area after the list it came with.
  MessageAreaAliasListener* aliasListener = nullptr;
  // The folders shown, for the N prompt to bring back; none in tests that leave it out.
  FolderHistory* folderHistory = nullptr;
};

}  // namespace zem
