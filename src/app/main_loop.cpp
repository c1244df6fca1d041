#include "app/main_loop.h"

#include "catalogue/directory.h"
#include "catalogue/sort.h"
#include "catalogue/titles.h"
#include "config/settings_file.h"
#include "launch/quit.h"
#include "platform/memory.h"
#include "ui/browser_view.h"
#include "ui/main_screen.h"
#include "ui/tagging.h"

namespace zem {
namespace {

class MainLoop {
 public:
  explicit MainLoop(Shell& shell) : s_(shell) {}

  int run() {
    LoopState state = LoopState::Scan;
    while (state != LoopState::Ended) state = step(state);
    return 0;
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
      case LoopState::DirectRun: return LoopState::AfterCommand;
      case LoopState::AfterCommand: return LoopState::MainScreen;
      case LoopState::SwapOut: return LoopState::Ended;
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

  LoopState mainScreen() {
    drawFrame(s_.console);
    loadCatalogue(s_.catalogue, s_.state, s_.settings, s_.files, s_.commands, s_.console);
    drawPanel(s_.console, s_.settings, s_.effects, freeMemoryBytes(), s_.state.memoryAllowance,
              s_.catalogue.archiveMode);
    return LoopState::Page;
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
    if (key.isPlain('O')) {
      s_.state.pendingCommand = "COMMAND";
      return LoopState::Launch;
    }
    if (key == keys::Tab) return LoopState::Panel;
    if (key == keys::Enter) return selectedHasSize() ? playOrOpen() : LoopState::KeyLoop;
    if (key == keys::Esc) return s_.catalogue.archiveMode ? zoomOut() : LoopState::Quit;
    if (key.isPlain('I') || key.isPlain('R') || key.isPlain('C') || key.isPlain('D'))
      return LoopState::KeyLoop;  // song information and file actions are not built yet
    if (key.isPlain('S')) {
      toggleSortOrder(s_.catalogue, s_.settings, s_.console);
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
    if (key.isPlain('N'))
      return askNewDirectory(s_.catalogue, s_.files, s_.commands, s_.console) ==
                     NewDirectoryOutcome::Scan
                 ? LoopState::Scan
                 : LoopState::KeyLoop;
    return LoopState::KeyLoop;
  }

  // Playing and opening archives are not built yet: Enter leaves the list as it is.
  LoopState playOrOpen() { return LoopState::KeyLoop; }
  // Archives cannot be opened yet; a restored list may still say it shows one. Leaving
  // that mode keeps Esc able to quit; the extracted files stay where they are.
  LoopState zoomOut() {
    s_.catalogue.archiveMode = false;
    return LoopState::Scan;
  }
  // The settings panel is not built yet: the list keeps the keyboard.
  LoopState panel() { return LoopState::KeyLoop; }
  // Outside commands are not launched yet.
  LoopState launch() { return LoopState::KeyLoop; }

  LoopState quit() {
    s_.settings.swapCount = 0;
    return LoopState::SaveSettings;
  }

  LoopState saveSettingsState() {
    saveError_ = saveSettings(s_.files, s_.settings);
    if (swapOutInProgress_) {
      swapOutInProgress_ = false;
      return LoopState::SwapOut;
    }
    runQuitSequence(s_.console, s_.files, s_.commands, s_.settings, saveError_);
    return LoopState::Ended;
  }

  Shell& s_;
  bool swapOutInProgress_ = false;
  std::string saveError_;
};

}  // namespace

int runMainLoop(Shell& shell) { return MainLoop(shell).run(); }

}  // namespace zem
