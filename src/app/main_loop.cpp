#include "app/main_loop.h"

#include <signal.h>

#include <utility>

#include "app/folder_title.h"
#include "app/play_on.h"
#include "catalogue/directory.h"
#include "catalogue/folder_paths.h"
#include "catalogue/list_place.h"
#include "catalogue/sort.h"
#include "catalogue/titles.h"
#include "config/settings_file.h"
#include "console/primitives.h"
#include "files/archive_view.h"
#include "files/file_commands.h"
#include "launch/launch.h"
#include "launch/player_command.h"
#include "launch/quit.h"
#include "launch/swap_out.h"
#include "platform/memory.h"
#include "songinfo/song_info.h"
#include "ui/browser_view.h"
#include "ui/folder_picker.h"
#include "ui/key_help.h"
#include "ui/list_find.h"
#include "ui/main_screen.h"
#include "ui/settings_panel.h"
#include "ui/tagging.h"

namespace zem {
namespace {

// The exit status of a quit whose settings could not be saved.
constexpr int kSaveFailedStatus = 1;
// The exit status of a run that ended because the terminal hung up.
constexpr int kHungUpStatus = 128 + SIGHUP;

// Thrown from a key read, wherever the loop is, when the console asks to end.
struct EndRequested {
  EndRequest why;
};

// The interactive command interpreter of the O key.
constexpr const char* kPromptCommand = "COMMAND";
// Removes the list file after a direct play of the tagged songs.
const std::string kListFileRemoval = std::string("DEL ") + kListFileName;

class MainLoop {
 public:
  explicit MainLoop(Shell& shell) : s_(shell), pendingMessage_(shell.startupNotice) {}

  LoopEnd run() {
    s_.console.setEndRequestHandler([](EndRequest why) { throw EndRequested{why}; });
    LoopState state = LoopState::Scan;
    while (state != LoopState::Ended) {
      try {
        state = step(state);
      } catch (const EndRequested& end) {
        state = endAsAQuit(end.why);
      }
    }
    s_.console.setEndRequestHandler(nullptr);
    return end_;
  }

 private:
  LoopState step(LoopState state) {
    switch (state) {
      case LoopState::Scan: return scan();
      case LoopState::MainScreen: return mainScreen();
      case LoopState::Page: return page();
      case LoopState::KeyLoop: return keyLoop();
      case LoopState::Panel: return panel();
      case LoopState::Launch: return launch();
      case LoopState::DirectRun: return directRun();
      case LoopState::AfterCommand: return afterCommand();
      case LoopState::SwapOut: return swapOut();
      case LoopState::Quit: return quit();
      case LoopState::SaveSettings: return saveSettingsState();
      case LoopState::Ended: break;
    }
    return LoopState::Ended;
  }

  LoopState scan() {
    scanDirectory(s_.catalogue, s_.state, s_.tags, s_.files);
    return LoopState::MainScreen;
  }

  // A list restored after a swap-out comes back where it was left; one read again after
  // a command, where it was before the command.
  LoopState mainScreen() {
    drawFrame(s_.console);
    KeptPlace kept =
        loadCatalogue(s_.catalogue, s_.state, s_.settings, s_.files, s_.commands, s_.console);
    KeptPlace beforeScan = std::exchange(placeAfterScan_, {});
    putBack(kept.place || kept.lastSong ? kept : beforeScan, s_.catalogue, s_.state, s_.tags);
    noteFolderShown();
    if (pendingMessage_.empty() && s_.aliasListener != nullptr) {
      pendingMessage_ = s_.aliasListener->takeNotice();
    }
    if (!pendingMessage_.empty()) {
      s_.console.write(pendingMessage_);
      pendingMessage_.clear();
    }
    drawPanel(s_.console, s_.settings, s_.effects, freeMemoryBytes(), s_.state.memoryAllowance,
              s_.catalogue.archiveMode);
    return LoopState::Page;
  }

  // After loadCatalogue, which may have brought back another folder from a swap-out. An
  // archive's extraction folder is gone once it is closed: no folder to come back to.
  void noteFolderShown() {
    if (s_.folderHistory != nullptr && !s_.catalogue.archiveMode)
      s_.folderHistory->add(s_.catalogue.currentPath);
    if (s_.catalogue.currentPath == titleFolder_) return;
    titleFolder_ = s_.catalogue.currentPath;
    s_.console.setTitle(folderTitle(titleFolder_, s_.files.hostPathOf(titleFolder_)));
  }

  LoopState page() {
    drawPage(s_.console, s_.catalogue, s_.tags, s_.state);
    return LoopState::KeyLoop;
  }

  LoopState keyLoop() {
    if (clampSelection(s_.catalogue, s_.state) == ListNext::Page) return LoopState::Page;
    Key key = readListKey(s_.console, s_.catalogue, s_.state);
    return dispatch(key);
  }

  bool selectedHasSize() const {
    return s_.catalogue.entry(s_.state.selectedIndex).sizeKb != 0;
  }

  // The rows of the key table in their order; a key whose condition fails is ignored.
  LoopState dispatch(Key key) {
    if (isNavigationKey(key))
      return navigate(s_.console, key, s_.catalogue, s_.state) == ListNext::Page
                 ? LoopState::Page
                 : LoopState::KeyLoop;
    if (key == keys::Right) return LoopState::Panel;
    if (key.isPlain('O')) return launch(kPromptCommand, CommandKind::Prompt);
    if (key == keys::Tab) return LoopState::Panel;
    if (key == keys::Enter) return selectedHasSize() ? playOrOpen() : LoopState::KeyLoop;
    if (key == keys::Esc) return s_.catalogue.archiveMode ? zoomOut() : LoopState::Quit;
    if (key.isPlain('I')) {
      if (selectedHasSize())
        keepStatistics(showSongInfo(s_.console, s_.files, s_.catalogue, s_.state.selectedIndex));
      return LoopState::KeyLoop;
    }
    if (key.isPlain('R')) return selectedHasSize() ? launchOrStay(renameFile(fileCommands())) : LoopState::KeyLoop;
    if (key.isPlain('C')) return selectedHasSize() ? launchOrStay(copyFiles(fileCommands())) : LoopState::KeyLoop;
    if (key.isPlain('D')) return selectedHasSize() ? launchOrStay(deleteFiles(fileCommands())) : LoopState::KeyLoop;
    if (key.isPlain('S')) {
      toggleSortOrder(s_.catalogue, s_.settings, s_.tags, s_.console);
      return LoopState::Page;
    }
    if (key == keys::Space) {
      if (selectedHasSize()) toggleSelectedTag(s_.console, s_.catalogue, s_.tags, s_.state);
      return LoopState::KeyLoop;
    }
    if (key.isPlain('T')) {
      tagAllEntries(s_.console, s_.catalogue, s_.tags, s_.state);
      return LoopState::KeyLoop;
    }
    if (key.isPlain('U')) {
      untagAllEntries(s_.console, s_.catalogue, s_.tags, s_.state);
      return LoopState::KeyLoop;
    }
    if (key.isPlain('N')) return newDirectory();
    if (key.isPlain('P')) return selectedHasSize() ? playOn() : LoopState::KeyLoop;
    // Keys the list had left free.
    if (key == keys::F1) {
      showKeyHelp(s_.console);
      return LoopState::KeyLoop;
    }
    if (key.isPlain('/'))
      return findInList(s_.console, s_.catalogue, s_.state, lastFind_) == ListNext::Page
                 ? LoopState::Page
                 : LoopState::KeyLoop;
    if (key == keys::Backspace) return s_.catalogue.archiveMode ? zoomOut() : parentFolder();
    if (key.isPlain('F')) return pickFolder();
    return LoopState::KeyLoop;
  }

  // The picker's folder is read as a typed one is, from its top.
  LoopState pickFolder() {
    std::optional<std::string> folder =
        runFolderPicker(s_.console, s_.files, s_.catalogue.currentPath);
    if (!folder) return LoopState::KeyLoop;
    return openFolder(std::move(*folder));
  }

  // Backspace outside an archive; the root has no parent, and says so.
  LoopState parentFolder() {
    std::optional<std::string> parent = parentDirectory(s_.catalogue.currentPath);
    if (!parent) {
      clearMessageArea(s_.console);
      s_.console.setColours(15, 0);
      s_.console.write("This is the drive's root folder.");
      return LoopState::KeyLoop;
    }
    s_.catalogue.currentPath = std::move(*parent);
    return LoopState::Scan;
  }

  // An open archive is closed before the typed directory is read, so that its extraction
  // folder never stays behind. A directory typed inside that folder went with it: the
  // archive's own directory is read instead.
  LoopState newDirectory() {
    // The folder shown is no folder to go back to.
    std::vector<std::string> before;
    if (s_.folderHistory != nullptr) before = s_.folderHistory->folders();
    std::erase(before, s_.catalogue.currentPath);
    std::optional<std::string> directory =
        askNewDirectory(s_.files, s_.commands, s_.console, before);
    if (!directory) return LoopState::KeyLoop;
    return openFolder(std::move(*directory));
  }

  LoopState openFolder(std::string directory) {
    if (s_.catalogue.archiveMode) {
      pendingMessage_ = zem::zoomOut(s_.console, s_.catalogue, s_.files, s_.commands);
      if (!s_.files.directoryExists(directory)) return LoopState::Scan;
    }
    s_.catalogue.currentPath = std::move(directory);
    return LoopState::Scan;
  }

  LoopState launch(std::string command, CommandKind kind) {
    s_.state.pendingCommand = std::move(command);
    pendingKind_ = kind;
    return LoopState::Launch;
  }

  FileCommandContext fileCommands() {
    return {s_.console, s_.files, s_.catalogue, s_.tags, s_.state, taggedRun_, rename_};
  }

  // A file command to launch, or the key loop again when there is none.
  LoopState launchOrStay(std::optional<std::string> command) {
    return command ? launch(std::move(*command), CommandKind::FileWork) : LoopState::KeyLoop;
  }

  void keepStatistics(const ModuleStats& stats) {
    lastChannels_ = stats.channels;
    lastInstrumentSlots_ = stats.instrumentSlots;
  }

  // Enter on an entry with a size.
  LoopState playOrOpen() {
    const int16_t selected = s_.state.selectedIndex;
    if (s_.settings.screenHeight == kAutoScreenHeight)  // the launch rows come from the song
      keepStatistics(identifyModule(s_.console, s_.files, s_.catalogue, selected));
    if (isArchiveName(s_.catalogue.entry(selected).fileName)) return openArchive(selected);
    return playSelection();
  }

  // The archive's folder is left with its place, for the zoom-out to put back.
  LoopState openArchive(int16_t entry) {
    ListPlace outside = takePlace(s_.catalogue, s_.state, s_.tags);
    auto command = zoomIn(s_.console, s_.catalogue, s_.files, s_.commands, entry);
    if (!command) return LoopState::KeyLoop;
    placeOutsideArchive_ = std::move(outside);
    extracting_ = true;
    return launch(std::move(*command), CommandKind::FileWork);
  }

  // P: the selected song and the songs after it, or the tagged ones from it on.
  LoopState playOn() {
    const int16_t selected = s_.state.selectedIndex;
    TagList songs = playOnSongs(s_.catalogue, s_.tags, selected);
    if (songs.empty()) return LoopState::KeyLoop;
    if (s_.settings.screenHeight == kAutoScreenHeight)
      keepStatistics(identifyModule(s_.console, s_.files, s_.catalogue, songs.element(1)));
    return playList(songs);
  }

  // The songs through the list file; the player notes where it ended.
  LoopState playList(const TagList& songs) {
    forgetLastSong(s_.files);
    if (!writeListFile(s_.console, s_.files, s_.catalogue, songs, rowsForLaunch()))
      return pauseThen(LoopState::MainScreen);
    playedListFile_ = true;
    return launch(buildPlayerCommand(s_.settings, s_.catalogue, s_.state.selectedIndex, true),
                  CommandKind::Player);
  }

  // The selected song, or the tagged songs through the list file.
  LoopState playSelection() {
    if (!s_.tags.empty()) return playList(s_.tags);
    forgetLastSong(s_.files);
    return launch(buildPlayerCommand(s_.settings, s_.catalogue, s_.state.selectedIndex, false),
                  CommandKind::Player);
  }

  LoopState zoomOut() {
    pendingMessage_ = zem::zoomOut(s_.console, s_.catalogue, s_.files, s_.commands);
    if (placeOutsideArchive_) placeAfterScan_.place = std::exchange(placeOutsideArchive_, {});
    return LoopState::Scan;
  }

  LoopState panel() {
    switch (enterPanel(s_.console, s_.settings, s_.effects, s_.state)) {
      case PanelExit::List: return LoopState::KeyLoop;
      case PanelExit::DosPrompt: return launch(kPromptCommand, CommandKind::Prompt);
      case PanelExit::Quit: break;
    }
    return LoopState::Quit;
  }

  int rowsForLaunch() const {
    return launchRows(s_.settings.screenHeight, lastChannels_, lastInstrumentSlots_);
  }

  LoopState launch() {
    launchRows_ = rowsForLaunch();
    return launchCommand(s_.console, s_.settings, s_.state, pendingKind_, launchRows_) ==
                   LaunchChoice::SwapOut
               ? LoopState::SwapOut
               : LoopState::DirectRun;
  }

  // File work that fails keeps its messages on the screen until a key is pressed, and
  // the list is then read from the disk: what the catalogue assumed may not have happened.
  LoopState directRun() {
    if (pendingKind_ != CommandKind::FileWork) {
      s_.commands.runCommand(s_.state.pendingCommand);
      return LoopState::AfterCommand;
    }
    const bool succeeded = s_.commands.runCommandHeld(s_.state.pendingCommand) == 0;
    if (!finishRename(fileCommands(), s_.settings, succeeded) || !succeeded) listStale_ = true;
    return LoopState::AfterCommand;
  }

  // A list read again keeps the bar and the tags on their entries, and after a player
  // the bar goes to the song it ended on. An extraction's folder is new: from its top.
  LoopState afterCommand() {
    if (auto next = continueTaggedRun(fileCommands()))
      return launch(std::move(*next), CommandKind::FileWork);
    std::optional<std::string> lastSong = songThePlayerEndedOn();
    if (std::exchange(extracting_, false)) return LoopState::Scan;
    if (s_.catalogue.archiveMode || std::exchange(listStale_, false)) {
      placeAfterScan_ = {takePlace(s_.catalogue, s_.state, s_.tags), lastSong};
      return LoopState::Scan;
    }
    if (lastSong) selectSong(*lastSong, s_.catalogue, s_.state);
    if (std::exchange(playedListFile_, false) && pendingKind_ == CommandKind::Player) {
      s_.console.setBackground(0);
      return launch(kListFileRemoval, CommandKind::ShellFile);
    }
    // The last file was deleted: the scan gives the placeholder.
    if (s_.catalogue.count() == 0) return LoopState::Scan;
    return LoopState::MainScreen;
  }

  // What the player run just now noted as its last song; the note goes.
  std::optional<std::string> songThePlayerEndedOn() {
    if (pendingKind_ != CommandKind::Player) return std::nullopt;
    std::optional<std::string> song = readLastSong(s_.files);
    forgetLastSong(s_.files);
    return song;
  }

  // Entered twice: before the settings are saved, and again after the save.
  LoopState swapOut() {
    if (!swapOutInProgress_) {
      swap_.begin(s_.console, s_.settings, launchRows_);
      swapOutInProgress_ = true;
      return LoopState::SaveSettings;
    }
    swapOutInProgress_ = false;
    if (!saveError_.empty()) s_.console.writeLine(saveError_);
    if (!swap_.finish(s_.console, s_.files, s_.catalogue,
                      takePlace(s_.catalogue, s_.state, s_.tags), s_.state.pendingCommand))
      return pauseThen(LoopState::MainScreen);
    s_.console.keepPlaceForRestart();
    end_.startSwapper = !s_.swapperWaits;
    return LoopState::Ended;
  }

  // A failure the user must read before the screen is drawn again.
  LoopState pauseThen(LoopState next) {
    s_.console.writeLine(kPressAnyKeyToReturn);
    waitKey(s_.console);
    return next;
  }

  LoopState quit() {
    s_.settings.swapCount = 0;
    return LoopState::SaveSettings;
  }

  // Esc at the notice that the terminal is too small, or a hang-up: from whatever screen
  // had the keys, the run ends as Esc in the list ends it, settings saved.
  LoopState endAsAQuit(EndRequest why) {
    swapOutInProgress_ = false;
    hungUp_ = why == EndRequest::HangUp;
    return LoopState::Quit;
  }

  LoopState saveSettingsState() {
    saveError_ = saveSettings(s_.files, s_.settings);
    if (swapOutInProgress_) return LoopState::SwapOut;
    runQuitSequence(s_.console, s_.files, s_.commands, s_.settings, saveError_);
    if (!saveError_.empty()) end_.status = kSaveFailedStatus;  // the changes are lost
    if (hungUp_) end_.status = kHungUpStatus;
    return LoopState::Ended;
  }

  Shell& s_;
  CommandKind pendingKind_ = CommandKind::FileWork;
  std::optional<TaggedRun> taggedRun_;
  std::optional<PendingRename> rename_;
  bool listStale_ = false;  // a file command failed: the list is read again
  bool extracting_ = false;  // the command is an archive's extraction
  bool playedListFile_ = false;  // the player was given VORIREVA.@@@
  KeptPlace placeAfterScan_;  // where the next reading of the list puts the bar and tags
  std::optional<ListPlace> placeOutsideArchive_;
  std::string pendingMessage_;  // for the message area once the list is loaded
  std::string lastFind_;  // what / looked for last, for an empty reply
  std::string titleFolder_;  // the folder the terminal's title names
  LoopEnd end_;
  SwapOut swap_;
  bool swapOutInProgress_ = false;
  bool hungUp_ = false;
  std::string saveError_;
  int launchRows_ = 50;
  // The channels and instrument slots of the module identified last.
  int16_t lastChannels_ = 0;
  int16_t lastInstrumentSlots_ = 0;
};

}  // namespace

LoopEnd runMainLoop(Shell& shell) { return MainLoop(shell).run(); }

}  // namespace zem
