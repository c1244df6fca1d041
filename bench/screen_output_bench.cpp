// What the terminal receives while the file list is used: the main screen with a
// 100-entry catalogue drawn through the real terminal backend into a file, then the
// bytes sent for one Down (the bar moves one row) and one PgDn (a new page), set
// against the cells that actually changed. A bar move must cost a few cells, not a
// screen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "config/effect_list.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "console/primitives.h"
#include "console/terminal_backend.h"
#include "state/shell_state.h"
#include "state/tag_list.h"
#include "testing/temp_dir.h"
#include "ui/browser_view.h"
#include "ui/main_screen.h"

namespace {

using namespace zem;

Catalogue hundredSongs() {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  for (int k = 1; k <= 100; ++k) {
    char name[16];
    char title[32];
    std::snprintf(name, sizeof name, "SONG%04d.MOD", k);
    std::snprintf(title, sizeof title, "%-24.24s", ("Song title " + std::to_string(k)).c_str());
    catalogue.entries.push_back({name, title, static_cast<int16_t>(100 + k * 7)});
  }
  return catalogue;
}

long sentSoFar(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

int changedCells(const ScreenGrid& before, const ScreenGrid& after) {
  int changed = 0;
  for (size_t i = 0; i < before.cells.size() && i < after.cells.size(); ++i) {
    if (!(before.cells[i] == after.cells[i])) ++changed;
  }
  return changed;
}

void typeKey(int fd, std::string_view sequence) {
  if (write(fd, sequence.data(), sequence.size()) != static_cast<ssize_t>(sequence.size())) {
    std::perror("key pipe");
  }
}

struct Figures {
  long bytes;
  int cells;
};

void report(const char* what, Figures f) {
  std::printf("%-28s %7ld bytes  %5d cells changed  %6.1f bytes/cell\n", what, f.bytes,
              f.cells, f.cells ? double(f.bytes) / f.cells : 0.0);
}

// One pass of the list's key loop for `sequence`, up to the bar shown again.
Figures onePass(Console& console, int keyFd, int outFd, std::string_view sequence,
                const Catalogue& catalogue, const TagList& tags, ShellState& state) {
  showBar(console, state);
  const ScreenGrid before = console.grid();
  typeKey(keyFd, sequence);
  const Key key = waitKey(console);  // presents the bar first
  const long start = sentSoFar(outFd);
  removeBar(console, catalogue, state);
  if (navigate(console, key, catalogue, state) == ListNext::Page) {
    drawPage(console, catalogue, tags, state);
  }
  showBar(console, state);
  console.flush();
  return {sentSoFar(outFd) - start, changedCells(before, console.grid())};
}

}  // namespace

int main() {
  testing::TempDir dir;
  const std::string outPath = (dir.path() / "terminal.out").string();
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int keyPipe[2];
  if (outFd < 0 || pipe(keyPipe) != 0) {
    std::perror("bench setup");
    return 1;
  }

  const Catalogue catalogue = hundredSongs();
  const TagList tags;
  ShellState state;
  {
    Console console(std::make_unique<TerminalBackend>(keyPipe[0], outFd));
    drawFrame(console);
    drawPanel(console, PlayerSettings{}, EffectList{}, 600000, state.memoryAllowance, false);
    drawPage(console, catalogue, tags, state);
    console.flush();
    // The first frame draws every cell: the terminal's contents are unknown.
    const Figures first{sentSoFar(outFd), static_cast<int>(console.grid().cells.size())};

    const Figures down = onePass(console, keyPipe[1], outFd, "\x1b[B", catalogue, tags, state);
    const Figures pageDown =
        onePass(console, keyPipe[1], outFd, "\x1b[6~", catalogue, tags, state);

    std::printf("screen output through the terminal backend, 80 x 50, 100 entries\n");
    report("first draw (every cell)", first);
    report("Down (bar moves one row)", down);
    report("PgDn (next page)", pageDown);
    const bool barIsCheap = down.bytes * 20 < first.bytes;
    std::printf("bar move %s the screen (%.1f%% of a full draw)\n",
                barIsCheap ? "does not redraw" : "REDRAWS",
                100.0 * double(down.bytes) / double(first.bytes));
    if (!barIsCheap) return 1;
  }
  close(outFd);
  close(keyPipe[0]);
  close(keyPipe[1]);
  return 0;
}
