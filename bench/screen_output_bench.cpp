// What the terminal receives while the file list is used, in each colour depth: the main
// screen with a 100-entry catalogue and the delivered settings, drawn through the real
// terminal backend into a file,
// then one Down that moves the bar, one Down at the last row (the page moves one row) and
// one PgDn. Each figure is set against a minimal encoding of the same change, worked out
// here from the grids before and after:
//  - the cells that differ, in runs along a row; each run costs one cursor position
//    ("\x1b[row;columnH") and its glyphs in UTF-8;
//  - one colour sequence wherever a cell's colours differ from the last cell drawn,
//    naming only the colour that changed (both at the start);
//  - where the page moved one row, the cheaper of that and a scroll: rows 4 to 43 as the
//    scroll region, one line feed at its bottom, the region reset, then the runs of cells
//    that still differ, the uncovered row whole. Terminals scroll whole rows (tmux takes
//    no left and right margins), so the runs repair the panel beside the list; the scroll
//    of the list's columns alone, which would need those margins, is shown beside it.
// The first draw is every cell without a clear; hiding and placing the cursor are free.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/effect_list.h"
#include "config/effect_names.h"
#include "config/player_settings.h"
#include "config/settings_file.h"
#include "console/colour_palette.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/primitives.h"
#include "console/terminal_backend.h"
#include "state/shell_state.h"
#include "state/tag_list.h"
#include "testing/temp_dir.h"
#include "ui/browser_view.h"
#include "ui/main_screen.h"

namespace {

using namespace zem;

constexpr double kGoal = 1.3;
constexpr int kListTop = kFirstListRow;
constexpr int kListBottom = kFirstListRow + kPageRows - 1;
constexpr int kListLeft = 3;  // the tag numbers' margin
constexpr int kListRight = 47;

Catalogue hundredSongs() {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  const char* const words[] = {"Dawn", "Hyperspace", "Ocean loader", "Mech", "Silence is",
                               "Tiny", "Northern lights", "Acid rain"};
  for (int k = 1; k <= 100; ++k) {
    char name[16];
    char title[32];
    std::snprintf(name, sizeof name, "%.*s%d.MOD", 1 + k % 6, "TRACKER", k);
    std::snprintf(title, sizeof title, "%-24.24s",
                  (std::string(words[k % 8]) + " " + std::to_string(k * 37 % 1000)).c_str());
    catalogue.entries.push_back({name, title, static_cast<int16_t>(k * 97 % 900 + 3)});
  }
  return catalogue;
}

// "\x1b[row;columnH"
std::size_t positionBytes(int row, int column) {
  return 4 + std::to_string(row).size() + std::to_string(column).size();
}

// The minimal encoding's running state: the colours last named.
struct MinimalEncoding {
  ColourDepth depth;
  int attribute = -1;  // none named yet

  std::size_t colourBytes(uint8_t to) {
    const int foreground = to & 15;
    const int background = (to >> 4) & 7;
    std::string parameters;
    if (attribute < 0 || (attribute & 15) != foreground) {
      parameters = foregroundParameters(depth, foreground);
    }
    if (attribute < 0 || ((attribute >> 4) & 7) != background) {
      if (!parameters.empty()) parameters += ';';
      parameters += backgroundParameters(depth, background);
    }
    attribute = to;
    return parameters.empty() ? 0 : parameters.size() + 3;  // ESC [ ... m
  }

  // The cells of `after` that differ from `shown`, what the terminal holds; `known` is
  // false for cells of which nothing is known.
  std::size_t runs(const ScreenGrid& shown, const ScreenGrid& after,
                   const std::vector<bool>& known) {
    std::size_t bytes = 0;
    for (int row = 1; row <= after.rows; ++row) {
      bool inRun = false;
      for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
        const std::size_t at = std::size_t((row - 1) * ScreenGrid::kColumns + column - 1);
        const Cell cell = after.cells[at];
        if (known[at] && shown.cells[at] == cell) {
          inRun = false;
          continue;
        }
        if (!inRun) bytes += positionBytes(row, column);
        inRun = true;
        bytes += colourBytes(cell.attribute) + cp437ToUtf8(cell.character).size();
      }
    }
    return bytes;
  }

  // Null `before`: the terminal holds nothing known.
  std::size_t change(const ScreenGrid* before, const ScreenGrid& after) {
    return runs(before ? *before : after, after, std::vector<bool>(after.cells.size(), before));
  }

  // The page moved one row up in columns left..right of the list's rows: those cells as
  // the terminal holds them after `scroll`, then the runs that still differ.
  std::size_t scrolled(const ScreenGrid& before, const ScreenGrid& after, int left, int right,
                       std::string_view scroll) {
    ScreenGrid moved = before;
    std::vector<bool> known(after.cells.size(), true);
    for (int row = kListTop; row <= kListBottom; ++row) {
      for (int column = left; column <= right; ++column) {
        const std::size_t at = std::size_t((row - 1) * ScreenGrid::kColumns + column - 1);
        if (row < kListBottom) {
          moved.cells[at] = before.at(row + 1, column);
        } else {
          known[at] = false;
        }
      }
    }
    return scroll.size() + runs(moved, after, known);
  }
};

std::string deliveredFile(const char* name) {
  std::ifstream in(std::string(VORIREVA_SOURCE_DIR) + "/home/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The panel as the shell shows it with the settings it is delivered with.
void drawDeliveredPanel(Console& console, const ShellState& state) {
  PlayerSettings settings;
  EffectList effects;
  if (decodeSettings(deliveredFile(kSettingsFileName), settings) != DecodeResult::Loaded) {
    std::fprintf(stderr, "the delivered %s does not load\n", kSettingsFileName);
    std::exit(1);
  }
  readEffectNames(deliveredFile(kPlayerIniName), effects, settings.effect);
  drawPanel(console, settings, effects, 600000, state.memoryAllowance, false);
}

long sentSoFar(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void typeKey(int fd, std::string_view sequence) {
  if (write(fd, sequence.data(), sequence.size()) != static_cast<ssize_t>(sequence.size())) {
    std::perror("key pipe");
  }
}

struct Figures {
  long bytes = 0;
  std::size_t minimal = 0;
  double ratio() const { return minimal ? double(bytes) / double(minimal) : 0.0; }
};

struct Step {
  Figures figures;
  ScreenGrid before, after;
};

// One pass of the list's key loop for `sequence`, up to the bar shown again.
Step onePass(Console& console, int keyFd, int outFd, std::string_view sequence,
             const Catalogue& catalogue, const TagList& tags, ShellState& state) {
  showBar(console, state);
  Step step;
  step.before = console.grid();
  typeKey(keyFd, sequence);
  const Key key = waitKey(console);  // presents the bar first
  const long start = sentSoFar(outFd);
  removeBar(console, catalogue, state);
  if (navigate(console, key, catalogue, state) == ListNext::Page) {
    drawPage(console, catalogue, tags, state);
  }
  showBar(console, state);
  console.flush();
  step.figures.bytes = sentSoFar(outFd) - start;
  step.after = console.grid();
  return step;
}

struct DepthFigures {
  Figures first, barMove, scroll, pageDown;
  std::size_t plainScroll = 0;   // the page's move drawn without a scroll
  std::size_t marginScroll = 0;  // a scroll of the list's columns alone
};

// The screen with the bar on the page's second last row, then the four steps.
DepthFigures measure(ColourDepth depth, const std::string& outPath) {
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int keyPipe[2];
  if (outFd < 0 || pipe(keyPipe) != 0) {
    std::perror("bench setup");
    std::exit(1);
  }
  const Catalogue catalogue = hundredSongs();
  TagList tags;
  for (int16_t number : {3, 17, 18, 41, 60}) tags.append(number);
  ShellState state;
  state.selectedIndex = kPageRows - 1;
  state.selectedRow = kPageRows - 1;
  MinimalEncoding minimal{depth};
  DepthFigures figures;
  {
    const TerminalSetup setup{depth, std::nullopt};
    Console console(std::make_unique<TerminalBackend>(keyPipe[0], outFd, setup));
    drawFrame(console);
    drawDeliveredPanel(console, state);
    drawPage(console, catalogue, tags, state);
    console.flush();
    figures.first = {sentSoFar(outFd), minimal.change(nullptr, console.grid())};

    const auto pass = [&](std::string_view keys) {
      return onePass(console, keyPipe[1], outFd, keys, catalogue, tags, state);
    };
    Step bar = pass("\x1b[B");
    figures.barMove = bar.figures;
    figures.barMove.minimal = minimal.change(&bar.before, bar.after);

    Step scroll = pass("\x1b[B");
    figures.scroll = scroll.figures;
    MinimalEncoding plain = minimal;
    MinimalEncoding wholeRows = minimal;
    MinimalEncoding margins = minimal;
    const std::size_t plainBytes = plain.change(&scroll.before, scroll.after);
    const std::size_t wholeRowBytes = wholeRows.scrolled(
        scroll.before, scroll.after, 1, ScreenGrid::kColumns, "\x1b[4;43r\x1b[43H\n\x1b[r");
    figures.marginScroll =
        margins.scrolled(scroll.before, scroll.after, kListLeft, kListRight,
                         "\x1b[?69h\x1b[3;47s\x1b[4;43r\x1b[43;3H\n\x1b[r\x1b[s\x1b[?69l");
    figures.plainScroll = plainBytes;
    figures.scroll.minimal = std::min(plainBytes, wholeRowBytes);
    minimal = plainBytes < wholeRowBytes ? plain : wholeRows;

    Step page = pass("\x1b[6~");
    figures.pageDown = page.figures;
    figures.pageDown.minimal = minimal.change(&page.before, page.after);
  }
  close(outFd);
  close(keyPipe[0]);
  close(keyPipe[1]);
  return figures;
}

void printRow(const char* what, const DepthFigures (&all)[3], Figures DepthFigures::*figure) {
  std::printf("%-24s", what);
  for (const DepthFigures& depth : all) {
    const Figures& f = depth.*figure;
    std::printf("  %6ld /%6zu %5.2fx", f.bytes, f.minimal, f.ratio());
  }
  std::printf("\n");
}

// The page's move against another reference.
void printAgainst(const char* what, const DepthFigures (&all)[3],
                  std::size_t DepthFigures::*reference) {
  std::printf("%-24s", what);
  for (const DepthFigures& depth : all) {
    const auto minimal = depth.*reference;
    std::printf("  %6ld /%6zu %5.2fx", depth.scroll.bytes, minimal,
                double(depth.scroll.bytes) / double(minimal));
  }
  std::printf("\n");
}

}  // namespace

int main() {
  testing::TempDir dir;
  const std::string outPath = (dir.path() / "terminal.out").string();
  const DepthFigures all[3] = {measure(ColourDepth::Ansi16, outPath),
                               measure(ColourDepth::Indexed256, outPath),
                               measure(ColourDepth::Direct, outPath)};

  std::printf("screen output through the terminal backend, 80 x 50, 100 entries:\n");
  std::printf("bytes sent / minimal encoding, and the ratio (goal %.1fx at most)\n", kGoal);
  std::printf("%-24s  %-22s  %-22s  %-22s\n", "", "16 colours", "256 colours", "24-bit colours");
  printRow("first draw", all, &DepthFigures::first);
  printRow("Down (bar moves)", all, &DepthFigures::barMove);
  printRow("Down at the last row", all, &DepthFigures::scroll);
  printRow("PgDn", all, &DepthFigures::pageDown);
  printAgainst("  against no scroll", all, &DepthFigures::plainScroll);
  printAgainst("  against list columns", all, &DepthFigures::marginScroll);

  bool met = true;
  for (const DepthFigures& depth : all) {
    for (const Figures& f : {depth.first, depth.barMove, depth.scroll, depth.pageDown}) {
      met = met && f.ratio() <= kGoal;
    }
  }
  std::printf("goal %s\n", met ? "met" : "NOT met");
  return met ? 0 : 1;
}
