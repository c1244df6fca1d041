// The real shell in the window, on SDL's offscreen video: the picture is the screen the
// headless shell shows, glyph for glyph in the VGA font and palette; keys move the list;
// a song plays through the swapper on the player's 25 rows in the tall font and the list
// comes back at 50; closing the window leaves nothing of the shell running.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "console/cp437.h"
#include "demo/demo_songs.h"
#include "song_folders.h"
#include "window/window_session.h"
#include "window_font/cell_painter.h"

namespace zem::testing::window_test {
namespace {

using window::WindowPicture;
using window::WindowSession;

// Each call builds a separate world with the same two songs, so the headless run and the windowed
// run list the same files without sharing a folder.
ShellWorld worldWithSongs() {
  ShellWorld world;
  for (const auto& song : demo::demoSongFiles())
    if (song.name == "SONG1.MOD" || song.name == "SONG4.STM") world.write("MODS/" + song.name, song.bytes);
  return world;
}

// A font that fails to load is recorded as a test failure and an empty font is returned.
// ASSERT_TRUE can't be used here because it returns void from the enclosing function.
VgaFont fontOf(int height) {
  std::string error;
  auto font = loadVgaFont(height, error);
  EXPECT_TRUE(font) << error;
  return font.value_or(VgaFont{});
}

// The cell at (row, column), 0-based, as the VGA paints `glyph` in those colours.
::testing::AssertionResult paintedAs(const WindowPicture& picture, const VgaFont& font, int row,
                                     int column, uint8_t glyph, int foreground, int background) {
  // The pixel rows below are addressed by the font's height, so a picture with another cell height
  // would be read at the wrong places.
  if (picture.cellHeight() != font.height)
    return ::testing::AssertionFailure() << "cells " << picture.cellHeight() << " high";
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < window::kCellWidth; ++x) {
      // The top bit of a glyph row is its leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      const bool set = font.glyphs[glyph][std::size_t(y)] & (0x80 >> x);
      const uint32_t expected = vgaPixel(set ? foreground : background);
      const uint32_t shown = picture.at(column * window::kCellWidth + x, row * font.height + y);
      if (shown != expected)
        return ::testing::AssertionFailure()
               << "cell " << row << "," << column << " pixel " << x << "," << y << " is " << std::hex
               << shown << ", not " << expected << " of glyph " << std::dec << int(glyph);
    }
  }
  return ::testing::AssertionSuccess();
}

// Every cell of `screen` (a headless dump) as the picture shows it.
::testing::AssertionResult showsScreen(const WindowPicture& picture, const VgaFont& font,
                                       const ScreenDump& screen) {
  if (picture.height() != screen.rows * font.height)
    return ::testing::AssertionFailure() << "picture " << picture.height() << " high";
  // The dump counts rows and columns from 1 and the picture from 0, hence the subtraction when
  // calling paintedAs. The first cell that differs ends the search and its message is passed on.
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const uint8_t glyph = unicodeToCp437(screen.glyphAt(row, column)).value_or(0);
      const int attribute = screen.attributeAt(row, column);
      // The low four bits are the foreground and the next three the background, so 0x1F is colour
      // 15 on colour 1. The top bit is dropped, and 0x9F gives the same pair.
      auto painted = paintedAs(picture, font, row - 1, column - 1, glyph, attribute & 15, (attribute >> 4) & 7);
      if (!painted) return painted;
    }
  }
  return ::testing::AssertionSuccess();
}

// Glyph numbers are appended as raw code page bytes, so plain ASCII text can be searched for
// directly.
std::string rowText(const window::VtermScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < window::kWindowColumns; ++column) text += char(screen.cell(row, column).glyph);
  return text;
}

// The text has to lie within one row; a phrase that wraps to the next is not found.
bool screenShows(const window::VtermScreen& screen, const std::string& text) {
  for (int row = 0; row < screen.rows(); ++row)
    if (rowText(screen, row).find(text) != std::string::npos) return true;
  return false;
}

// This only queues the event. The shell sees nothing until the session is pumped again, which the
// tests do through pumpUntil.
void pushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// SDL's offscreen video with SDL's own renderer: the driver's OpenGL surface keeps its
// first size, and the OpenGL libraries leave allocations behind when SDL unloads them.
constexpr const char* kOffscreenVideo[][2] = {
    {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};

// SDL reads these variables when it starts its video, so they must be set before a session is
// started. Values already in the environment are overwritten.
void useOffscreenVideo() {
  for (const auto& [name, value] : kOffscreenVideo) setenv(name, value, 1);
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override { useOffscreenVideo(); }

  // The command works inside the world's folders, so the world must outlive the session. The tests
  // declare the world first, and locals are destroyed in reverse order. A failed start gives a
  // null session, which callers must check.
  std::unique_ptr<WindowSession> startShell(const ShellWorld& world) {
    window::SessionOptions options;
    options.command.arguments = {std::string(VORIREVA_BUILD_DIR) + "/vorireva", "C:\\MODS"};
    options.command.workingDirectory = world.home().string();
    // The ALSA null device keeps the pace of a sound card, so the player runs until its key.
    options.command.environment = {"HOME=" + world.root().string(),
                                   "VORIREVA_DRIVES=C=" + world.root().string(),
                                   "ZEM_OUTPUT=device:null", "ZEM_SECONDS=60"};
    std::string error;
    auto session = WindowSession::start(options, error);
    EXPECT_TRUE(session) << error;
    return session;
  }

  // Pumps the session until `done`, for up to 20 seconds.
  template <typename Done>
  bool pumpUntil(WindowSession& session, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      // The condition is tested before pumping, so one that already holds returns at once.
      if (done()) return true;
      // A false pump means the session has ended, but that last pump may still have brought the
      // awaited state, so the condition is tested once more.
      if (!session.pump(10)) return done();
    }
    return false;
  }

  const VgaFont low_ = fontOf(8);
  const VgaFont tall_ = fontOf(16);
};

constexpr const char* kListShown = "O DOS Shell";

TEST_F(WindowRun, ShellListKeysAndASongThroughTheSwapper) {
  // What the same shell shows headless, before and after Down.
  const ShellRun headless = worldWithSongs().run({"C:\\MODS"}, "Dump Down Dump");
  ASSERT_EQ(headless.dumps.size(), 2u);
  // If Down did not move the bar, the second wait below would be met by the first picture and
  // would prove nothing about the key.
  ASSERT_NE(barRow(headless.dumps[0]), barRow(headless.dumps[1]));

  const ShellWorld world = worldWithSongs();
  auto session = startShell(world);
  ASSERT_TRUE(session);
  // On failure the comparison is run again, outside the wait, to report the first cell that
  // differs.
  ASSERT_TRUE(pumpUntil(*session, [&] { return showsScreen(session->picture(), low_, headless.dumps[0]); }))
      << showsScreen(session->picture(), low_, headless.dumps[0]).message();
  EXPECT_EQ(session->screen().rows(), 50);

  pushKey(SDLK_DOWN);
  ASSERT_TRUE(pumpUntil(*session, [&] { return showsScreen(session->picture(), low_, headless.dumps[1]); }))
      << showsScreen(session->picture(), low_, headless.dumps[1]).message();

  pushKey(SDLK_RETURN);
  ASSERT_TRUE(pumpUntil(*session, [&] {
    return session->screen().rows() == 25 && screenShows(session->screen(), "ZEM module player");
  })) << rowText(session->screen(), 0);
  // 25 rows of 16 pixels make 400, as do 50 rows of 8, so the height alone can't show the font
  // change. The cell height check in paintedAs does.
  EXPECT_EQ(session->picture().height(), 400);
  for (int column = 0; column < window::kWindowColumns; ++column) {
    // The expected cell comes from the session's own screen, so this checks the painting of the
    // row, not what the player wrote there.
    const window::ScreenCell cell = session->screen().cell(0, column);
    ASSERT_TRUE(paintedAs(session->picture(), tall_, 0, column, cell.glyph, cell.foreground, cell.background));
  }

  pushKey(SDLK_ESCAPE);
  ASSERT_TRUE(pumpUntil(*session, [&] {
    return session->screen().rows() == 50 && screenShows(session->screen(), kListShown);
  })) << rowText(session->screen(), 0);
  for (int column = 1; column <= 80; ++column) {
    // This dump was taken before Down, so the top row must look the same wherever the bar stands.
    const int attribute = headless.dumps[0].attributeAt(1, column);
    ASSERT_TRUE(paintedAs(session->picture(), low_, 0, column - 1,
                          unicodeToCp437(headless.dumps[0].glyphAt(1, column)).value_or(0),
                          attribute & 15, (attribute >> 4) & 7));
  }
  EXPECT_TRUE(session->running());
}

// The picture at the largest whole factor that fits, centred, black around it.
TEST_F(WindowRun, ScalesByWholeFactorsCentredOnBlack) {
  const ShellWorld world = worldWithSongs();
  auto session = startShell(world);
  ASSERT_TRUE(session);
  ASSERT_TRUE(pumpUntil(*session, [&] { return screenShows(session->screen(), kListShown); }));
  struct Fit {
    int width, height, factor, left, top;
  };
  // The picture is 640 x 400. In 1400 x 900 it fits twice, as 1280 x 800, leaving (1400 - 1280) /
  // 2 = 60 at the left and 50 at the top. The last size must stay 1920 x 1300, because the
  // Alt+Enter check expects the window to return to it.
  for (const Fit fit : {Fit{1400, 900, 2, 60, 50}, Fit{700, 450, 1, 30, 25}, Fit{1920, 1300, 3, 0, 50}}) {
    SDL_SetWindowSize(session->window().sdl(), fit.width, fit.height);
    session->pump(0);
    int width = 0, height = 0;
    const std::vector<uint32_t> shown = session->window().shownPixels(width, height);
    ASSERT_EQ(width, fit.width);
    ASSERT_EQ(height, fit.height);
    const WindowPicture& picture = session->picture();
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int px = (x - fit.left) / fit.factor, py = (y - fit.top) / fit.factor;
        // The comparisons with left and top are needed because integer division rounds towards
        // zero: with left 60 and factor 2, x = 59 gives px = 0, which would pass for the first
        // column.
        const bool inside = x >= fit.left && y >= fit.top && px < picture.width() && py < picture.height();
        const uint32_t expected = inside ? picture.at(px, py) : 0xFF000000u;
        // The alpha bits are forced on, so only colour is compared. Mismatches are counted to give
        // one failure per size instead of one per pixel.
        if ((shown[std::size_t(y) * std::size_t(width) + std::size_t(x)] | 0xFF000000u) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << fit.width << " x " << fit.height;
  }
  // Alt+Enter fills the display and gives the window its size back.
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  for (const bool full : {true, false}) {
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&altEnter);
    session->pump(0);
    session->pump(0);
    int width = 0, height = 0;
    session->window().shownPixels(width, height);
    EXPECT_EQ(width, full ? display.w : 1920);
    EXPECT_EQ(height, full ? display.h : 1300);
  }
}

TEST_F(WindowRun, ClosingHangsTheShellUpAndLeavesNothingRunning) {
  const ShellWorld world = worldWithSongs();
  auto session = startShell(world);
  ASSERT_TRUE(session);
  ASSERT_TRUE(pumpUntil(*session, [&] { return screenShows(session->screen(), kListShown); }));
  // The pid is taken while the shell runs and later used as a process group number, which relies
  // on the command leading its own group.
  const pid_t group = session->commandPid();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(session->pump(0));
  // The exit status must be there as soon as the closing pump returns; the test does not wait for
  // it.
  EXPECT_TRUE(session->exitStatus());
  // Signal 0 delivers nothing and only asks whether the group exists. The errno check matters
  // because kill also returns -1 when permission is denied; ESRCH alone means no process is left.
  EXPECT_EQ(::kill(-group, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// The program itself: what runs inside ends, the window closes with its exit status.
TEST(WindowProgram, EndsWithTheStatusOfWhatRanInside) {
  struct Case {
    std::vector<std::string> command;
    int status;
  };
  // The second command can't be started, and 127 is the status shells use for a command that is
  // not found.
  for (const Case& c : {Case{{"sh", "-c", "echo hi; exit 7"}, 7}, Case{{"/nonexistent/program"}, 127}}) {
    std::vector<std::string> args = {std::string(VORIREVA_BUILD_DIR) + "/vorireva-window", "--"};
    args.insert(args.end(), c.command.begin(), c.command.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must not change before the spawn. The list
    // has to end with a null pointer, and the environment below follows the same rules.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child gets only this environment, so PATH is carried over for finding sh, and the video
    // settings are added because the fixture's setup does not run for this test.
    std::vector<std::string> environment = {std::string("PATH=") + std::getenv("PATH")};
    for (const auto& [name, value] : kOffscreenVideo) environment.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status is meaningful only after a normal exit; a program killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << args[2];
  }
}

}  // namespace
}  // namespace zem::testing::window_test
