// Frames: the first draws everything, later ones only what changed, with the fewest
// bytes; in a real terminal, what a run of later frames leaves equals a full draw.
#include "console/terminal_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "testing/temp_dir.h"

namespace zem {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

void put(ScreenGrid& grid, int row, int column, std::string_view text, uint8_t attribute) {
  for (const char c : text) grid.at(row, column++) = {static_cast<uint8_t>(c), attribute};
}

TEST(TerminalRenderer, FirstFrameClearsAndDrawsEveryCell) {
  ScreenGrid grid;
  grid.at(1, 1) = {220, 8 + 16 * 1};
  grid.at(25, 80) = {251, 12};
  TerminalRenderer renderer;
  const std::string frame = renderer.frame(grid);
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[H\x1b[2J\x1b[?25l", 0), 0u);
  EXPECT_NE(frame.find("\x1b[90;44m▄"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[91m√"), std::string::npos);  // the background stays black
  EXPECT_EQ(count(frame, " ") + 2, 25u * 80);
  EXPECT_NE(frame.find(TerminalRenderer::cursorTo(1, 1), frame.size() - 8), std::string::npos);
  EXPECT_TRUE(renderer.frame(grid).empty());
}

TEST(TerminalRenderer, LaterFramesSendOnlyChanges) {
  ScreenGrid grid;
  TerminalRenderer renderer;
  renderer.frame(grid);
  grid.at(10, 5) = {'a', 7};
  grid.at(10, 6) = {'b', 7};
  grid.at(20, 80) = {'c', 0x1e};
  grid.cursorRow = 3;
  grid.cursorColumn = 4;
  EXPECT_EQ(renderer.frame(grid), "\x1b[10;5Hab\x1b[20;80H\x1b[93;44mc\x1b[3;4H");

  grid.cursorVisible = true;
  EXPECT_EQ(renderer.frame(grid), "\x1b[?25h");
  grid.at(1, 1) = {'x', 0x1e};
  EXPECT_EQ(renderer.frame(grid), "\x1b[?25l\x1b[Hx\x1b[3;4H\x1b[?25h");
}

// One unchanged cell is cheaper written again than stepped over; seventeen are not.
TEST(TerminalRenderer, GapsAreWrittenOverOrSteppedAcross) {
  ScreenGrid grid;
  TerminalRenderer renderer;
  renderer.frame(grid);
  grid.at(5, 10) = {'a', 7};
  grid.at(5, 12) = {'b', 7};
  grid.at(5, 30) = {'c', 7};
  EXPECT_EQ(renderer.frame(grid), "\x1b[5;10Ha b\x1b[17Cc\x1b[H");
}

// White on light grey, the selection bar, in each depth a terminal may take.
TEST(TerminalRenderer, ColoursInEachDepth) {
  struct Case {
    ColourDepth depth;
    const char* sequence;
  };
  const Case cases[] = {
      {ColourDepth::Ansi16, "\x1b[97;47m"},
      {ColourDepth::Indexed256, "\x1b[38;5;231;48;5;248m"},
      {ColourDepth::Direct, "\x1b[38;2;255;255;255;48;2;170;170;170m"},
  };
  for (const Case& c : cases) {
    ScreenGrid grid;
    grid.at(2, 3) = {'x', 127};
    TerminalRenderer renderer(c.depth);
    EXPECT_NE(renderer.frame(grid).find(std::string(c.sequence) + "x"), std::string::npos)
        << c.sequence;
  }
}

TEST(TerminalRenderer, InvalidateOrNewHeightRedrawsAll) {
  ScreenGrid grid;
  TerminalRenderer renderer;
  renderer.frame(grid);
  renderer.invalidate();
  EXPECT_EQ(count(renderer.frame(grid), " "), 25u * 80);

  grid.rows = 50;
  grid.cells.assign(50 * 80, Cell{});
  EXPECT_EQ(count(renderer.frame(grid), " "), 50u * 80);
}

// Rows of letters unlike their neighbours', so that moving them costs a scroll.
ScreenGrid letterRows() {
  ScreenGrid grid;
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      grid.at(row, column) = {static_cast<uint8_t>('A' + (row * 7 + column) % 26), 0x1f};
    }
  }
  return grid;
}

// Rows 5 to 20 move one row: the terminal scrolls them in a region, and only the row it
// uncovers is drawn, whole, in colours named again after the reset.
TEST(TerminalRenderer, RowsThatMovedAreScrolledByTheTerminal) {
  const ScreenGrid shown = letterRows();
  const std::string uncovered(80, '#');
  struct Case {
    int shift;
    const char* scroll;
    int uncoveredRow;
  };
  const Case cases[] = {
      {1, "\x1b[m\x1b[5;20r\x1b[20H\n\x1b[r", 20},
      {-1, "\x1b[m\x1b[5;20r\x1b[5H\x1bM\x1b[r", 5},
  };
  for (const Case& c : cases) {
    TerminalRenderer renderer;
    renderer.frame(shown);
    ScreenGrid moved = shown;
    for (int row = 5; row <= 20; ++row) {
      if (row == c.uncoveredRow) continue;
      for (int column = 1; column <= 80; ++column) {
        moved.at(row, column) = shown.at(row + c.shift, column);
      }
    }
    put(moved, c.uncoveredRow, 1, uncovered, 0x1f);
    EXPECT_EQ(renderer.frame(moved), c.scroll + TerminalRenderer::cursorTo(c.uncoveredRow, 1) +
                                         "\x1b[97;44m" + uncovered + "\x1b[H")
        << c.shift;
  }
}

// Rows 5 to 7 move, but each differs from its neighbour in one cell only: three cells
// cost less than a scroll and a row.
TEST(TerminalRenderer, ScrollsOnlyWhereThatCostsLess) {
  ScreenGrid shown;
  for (int row = 1; row <= shown.rows; ++row) {
    put(shown, row, 1, std::string(1, char('a' + row)) + " the same text on every row", 7);
  }
  TerminalRenderer renderer;
  renderer.frame(shown);
  ScreenGrid moved = shown;
  for (int row = 5; row <= 7; ++row) moved.at(row, 1) = shown.at(row + 1, 1);
  EXPECT_EQ(renderer.frame(moved), "\x1b[5Hg\x1b[6Hh\x1b[7Hi\x1b[H");
}

// A tmux pane that shows what is written into a FIFO, as a terminal in raw mode would.
class FifoPane {
 public:
  FifoPane(const testing::TempDir& dir, const std::string& name)
      : socket_("zemrenderer" + std::to_string(getpid()) + name),
        fifo_((dir.path() / name).string()) {
    if (mkfifo(fifo_.c_str(), 0600) != 0) return;
    run(tmux() + " -f /dev/null new-session -d -x 80 -y 50 'stty raw -echo; exec cat " + fifo_ +
        "'");
    // Opening without a reader fails: wait for cat.
    for (int i = 0; i < 100 && fd_ < 0; ++i) {
      fd_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fd_ >= 0) fcntl(fd_, F_SETFL, 0);
  }
  ~FifoPane() {
    if (fd_ >= 0) close(fd_);
    run(tmux() + " kill-server 2>/dev/null");
  }

  bool ready() const { return fd_ >= 0; }
  // Writes `bytes` and waits until the pane has taken them in: a title set after them
  // shows.
  bool show(const std::string& bytes) {
    const std::string mark = "frame " + std::to_string(++frames_);
    const std::string all = bytes + "\x1b]2;" + mark + "\a";
    if (write(fd_, all.data(), all.size()) != static_cast<ssize_t>(all.size())) return false;
    for (int i = 0; i < 200; ++i) {
      if (run(tmux() + " display -p -t 0 '#{pane_title}'") == mark + "\n") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Every cell, trailing blanks too, with its colours.
  std::string capture() const { return run(tmux() + " capture-pane -p -e -N -t 0"); }

 private:
  static std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      out.append(buffer, got);
    }
    pclose(pipe);
    return out;
  }
  std::string tmux() const { return "tmux -L " + socket_; }

  std::string socket_;
  std::string fifo_;
  int fd_ = -1;
  int frames_ = 0;
};

// The main screen in miniature: a box around the list on rows 4 to 43, entries of their
// own with tag numbers, sizes and titles in their colours, the bar on one entry's name;
// a panel right of the list with a label on every fourth row, or, dense, a row of many
// colours on every row, which a scroll would make dear to repair.
ScreenGrid listScreen(int top, int barRow, bool densePanel) {
  ScreenGrid grid;
  grid.rows = 50;
  grid.cells.assign(50 * 80, Cell{' ', 0x18});
  put(grid, 1, 1, std::string(80, '='), 0x4f);
  for (const int column : {2, 50}) {
    const int width = column == 2 ? 47 : 30;
    grid.at(3, column) = {218, 0x18};
    grid.at(44, column) = {192, 0x18};
    put(grid, 3, column + 1, std::string(std::size_t(width - 2), char(196)), 0x18);
    put(grid, 44, column + 1, std::string(std::size_t(width - 2), char(196)), 0x18);
    grid.at(3, column + width - 1) = {191, 0x18};
    grid.at(44, column + width - 1) = {217, 0x18};
    for (int row = 4; row <= 43; ++row) {
      grid.at(row, column) = grid.at(row, column + width - 1) = {179, 0x18};
      put(grid, row, column + 1, std::string(std::size_t(width - 2), ' '), 0x0f);
    }
  }
  for (int row = 4; row <= 43; row += densePanel ? 1 : 4) {
    put(grid, row, 51, "Label " + std::to_string(row * 3), 0x0f);
    put(grid, row, 71, std::to_string(row * 17), 0x0e);
    if (!densePanel) continue;
    for (int column = 51; column <= 78; ++column) {
      grid.at(row, column) = {uint8_t('a' + (row + column) % 26), uint8_t(9 + (row + column) % 7)};
    }
  }
  for (int row = 4; row <= 43; ++row) {
    const int entry = top + row - 4;
    std::string name(8, ' ');
    std::string title(20, ' ');
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = char('A' + (entry * 5 + i) % 26);
    for (std::size_t i = 0; i < title.size(); ++i) title[i] = char('a' + (entry * 7 + i * 3) % 26);
    if (entry % 9 == 0) put(grid, row, 3, std::to_string(entry / 9), 0x0c);
    put(grid, row, 6, name + ".MOD", row == barRow ? 0x7f : 0x0f);
    put(grid, row, 19, std::to_string(entry * 37 % 999), 0x0e);
    put(grid, row, 24, title, 0x0a);
  }
  grid.cursorRow = 50;
  return grid;
}

// The list's moves: the bar down the page, the page one row down and up, page jumps.
// After each frame the pane must read as another pane does after a full draw of the same
// grid.
TEST(TerminalRendererInTmux, LaterFramesLeaveWhatAFullDrawShows) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  struct Move {
    int top, barRow;
  };
  const Move moves[] = {{1, 4},  {1, 43},  {2, 43}, {3, 43},  {4, 43}, {4, 4},
                        {3, 4},  {2, 4},   {42, 4}, {82, 4},  {42, 4}, {43, 43}};
  struct Screen {
    ColourDepth depth;
    bool densePanel;  // the page's moves are drawn, not scrolled
  };
  const Screen screens[] = {{ColourDepth::Ansi16, false},
                            {ColourDepth::Indexed256, false},
                            {ColourDepth::Direct, false},
                            {ColourDepth::Ansi16, true},
                            {ColourDepth::Direct, true}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE("depth " + std::to_string(int(screen.depth)) +
                 (screen.densePanel ? ", dense panel" : ""));
    testing::TempDir dir;
    FifoPane pane(dir, "frames");
    FifoPane fullDraws(dir, "full");
    ASSERT_TRUE(pane.ready() && fullDraws.ready());
    TerminalRenderer renderer(screen.depth);
    std::string sent;
    for (const Move& move : moves) {
      SCOPED_TRACE("top " + std::to_string(move.top) + ", bar on row " +
                   std::to_string(move.barRow));
      const ScreenGrid grid = listScreen(move.top, move.barRow, screen.densePanel);
      const std::string frame = renderer.frame(grid);
      sent += frame;
      ASSERT_TRUE(pane.show(frame));
      ASSERT_TRUE(fullDraws.show(TerminalRenderer(screen.depth).frame(grid)));
      const std::string afterFrames = pane.capture();
      const std::string afterFullDraw = fullDraws.capture();
      ASSERT_NE(afterFullDraw.find(".MOD"), std::string::npos) << afterFullDraw;
      EXPECT_EQ(afterFrames, afterFullDraw);
    }
    EXPECT_EQ(sent.find("\x1b[4;43r\x1b[43H\n") == std::string::npos, screen.densePanel);
    EXPECT_EQ(sent.find("\x1b[4;43r\x1b[4H\x1bM") == std::string::npos, screen.densePanel);
  }
}

}  // namespace
}  // namespace zem
