// Frames: the first draws everything, later ones only what changed.
#include "console/terminal_renderer.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalRenderer, FirstFrameClearsAndDrawsEveryCell) {
  ScreenGrid grid;
  grid.at(1, 1) = {220, 8 + 16 * 1};
  grid.at(25, 80) = {251, 12};
  TerminalRenderer renderer;
  const std::string frame = renderer.frame(grid);
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[H\x1b[2J\x1b[?25l", 0), 0u);
  EXPECT_NE(frame.find("\x1b[0;90;44m▄"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[0;91;40m√"), std::string::npos);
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
  EXPECT_EQ(renderer.frame(grid),
            "\x1b[10;5Hab\x1b[20;80H\x1b[0;93;44mc\x1b[3;4H");

  grid.cursorVisible = true;
  EXPECT_EQ(renderer.frame(grid), "\x1b[?25h");
  grid.at(1, 1) = {'x', 0x1e};
  EXPECT_EQ(renderer.frame(grid), "\x1b[?25l\x1b[1;1Hx\x1b[3;4H\x1b[?25h");
}

// White on light grey, the selection bar, in each depth a terminal may take.
TEST(TerminalRenderer, ColoursInEachDepth) {
  struct Case {
    ColourDepth depth;
    const char* sequence;
  };
  const Case cases[] = {
      {ColourDepth::Ansi16, "\x1b[0;97;47m"},
      {ColourDepth::Indexed256, "\x1b[0;38;5;231;48;5;248m"},
      {ColourDepth::Direct, "\x1b[0;38;2;255;255;255;48;2;170;170;170m"},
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

}  // namespace
}  // namespace zem
