// The terminal backend in a real terminal: a small demo program runs inside tmux, which
// shows what it drew (glyphs, colours) and lets the test press keys; the terminal modes
// must read the same before and after the program, however it ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "testing/temp_dir.h"

namespace zem {
namespace {

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

class TmuxPane {
 public:
  explicit TmuxPane(const std::string& script, int rows = 50)
      : socket_("zemconsole" + std::to_string(getpid()) + "_" + std::to_string(++count_)) {
    run(tmux() + " -f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " 'sh " +
        script + "'");
  }
  ~TmuxPane() { run(tmux() + " kill-server 2>/dev/null"); }

  std::string capture(bool escapes) const {
    return run(tmux() + " capture-pane -p" + (escapes ? " -e" : "") + " -t 0");
  }
  void sendKeys(const std::string& keys) const { run(tmux() + " send-keys -t 0 " + keys); }
  void resize(int rows) const {
    run(tmux() + " resize-window -t 0 -x 80 -y " + std::to_string(rows));
  }

  // Waits until the pane shows `text`.
  bool waitFor(const std::string& text) const {
    for (int i = 0; i < 100; ++i) {
      if (capture(false).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_; }
  std::string socket_;
  static inline int count_ = 0;
};

class TerminalBackendInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  }

  // A script that records the terminal modes around one run of the demo, then waits.
  // It traps Ctrl+C and Ctrl+\\ so that it outlives a demo ended by one. The demo sees
  // the colour environment given, and no other.
  std::string script(const std::string& arguments,
                     const std::string& colours = "TERM=screen") const {
    const std::string d = dir.path().string();
    return dir
        .write("run.sh", "trap : INT QUIT\nstty -a > " + d + "/before\nenv -u COLORTERM " +
                             colours + " " + CONSOLE_DEMO_PATH + " " + arguments +
                             "\necho $? > " + d + "/status\nstty -a > " + d +
                             "/after\necho finished\nexec sleep 60\n")
        .string();
  }

  bool waitForFile(const std::string& name) const {
    for (int i = 0; i < 100; ++i) {
      if (!dir.read(name).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  zem::testing::TempDir dir;
};

TEST_F(TerminalBackendInTmux, DrawsGlyphsAndColoursAndGivesTheTerminalBack) {
  struct Ending {
    const char* keys;
    const char* status;
    const char* lastScreenText;
  };
  const Ending endings[] = {
      {"Up", "0\n", "Key -72"},       // the key is decoded as the PC key
      {"o", "0\n", "Key  79"},        // waitKey upper-cases letters
      {"C-c", "130\n", "Press a key"},  // SIGINT: terminal restored, exit 128 + 2
      {"C-\\\\", "131\n", "Press a key"},  // SIGQUIT: the same, exit 128 + 3
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.keys);
    TmuxPane pane(script(""));
    ASSERT_TRUE(pane.waitFor("Press a key"));
    const std::string plain = pane.capture(false);
    EXPECT_NE(plain.find(" Zemtone Shell version 2.1"), std::string::npos);
    EXPECT_NE(plain.find("▄▄▄▄▄▄▄▄▄▄"), std::string::npos);
    EXPECT_NE(plain.find("▌ →← █√ ┤─├ keys"), std::string::npos);
    EXPECT_NE(plain.find("▀▀▀▀▀▀▀▀▀▀"), std::string::npos);
    const std::string coloured = pane.capture(true);
    EXPECT_NE(coloured.find("\x1b[97m\x1b[41m Zemtone"), std::string::npos);  // white on red
    EXPECT_NE(coloured.find("\x1b[90m\x1b[44m"), std::string::npos);  // dark grey on blue
    EXPECT_NE(coloured.find("\x1b[40m▌"), std::string::npos);         // on black
    EXPECT_NE(coloured.find("\x1b[94m▐"), std::string::npos);         // light blue
    EXPECT_NE(coloured.find("\x1b[93m→←"), std::string::npos);        // yellow

    pane.sendKeys(ending.keys);
    ASSERT_TRUE(pane.waitFor("finished"));
    ASSERT_TRUE(waitForFile("after"));
    EXPECT_EQ(dir.read("status"), ending.status);
    EXPECT_EQ(dir.read("before"), dir.read("after"));
    EXPECT_NE(pane.capture(false).find(ending.lastScreenText), std::string::npos);
  }
}

// The VGA colours where the terminal takes exact colours: the banner's white on red and
// the dark grey on blue of the demo's screen.
TEST_F(TerminalBackendInTmux, ColoursInTheDepthTheTerminalTakes) {
  struct Depth {
    const char* environment;
    const char* banner;
    const char* boxTop;
  };
  const Depth depths[] = {
      {"TERM=screen", "\x1b[97m\x1b[41m Zemtone", "\x1b[90m\x1b[44m"},
      {"TERM=xterm-256color", "\x1b[38;5;231m\x1b[48;5;124m Zemtone",
       "\x1b[38;5;240m\x1b[48;5;19m"},
      {"TERM=xterm-256color COLORTERM=truecolor",
       "\x1b[38;2;255;255;255m\x1b[48;2;170;0;0m Zemtone",
       "\x1b[38;2;85;85;85m\x1b[48;2;0;0;170m"},
  };
  for (const Depth& depth : depths) {
    SCOPED_TRACE(depth.environment);
    TmuxPane pane(script("", depth.environment));
    ASSERT_TRUE(pane.waitFor("Press a key"));
    const std::string coloured = pane.capture(true);
    EXPECT_NE(coloured.find(depth.banner), std::string::npos) << coloured;
    EXPECT_NE(coloured.find(depth.boxTop), std::string::npos) << coloured;
    pane.sendKeys("Up");
    ASSERT_TRUE(pane.waitFor("finished"));
  }
}

// Keys typed while the terminal is too small for the screen act on nothing; once it is
// resized to fit, the screen is drawn and keys count again.
TEST_F(TerminalBackendInTmux, KeysWaitWhileTheTerminalIsTooSmall) {
  TmuxPane pane(script(""), 24);
  ASSERT_TRUE(pane.waitFor("Please make the terminal at least 80 x 25"));
  pane.sendKeys("o");
  pane.resize(25);
  ASSERT_TRUE(pane.waitFor("Press a key")) << pane.capture(false);
  pane.sendKeys("Up");
  ASSERT_TRUE(pane.waitFor("finished"));
  EXPECT_EQ(dir.read("status"), "0\n");
  EXPECT_NE(pane.capture(false).find("Key -72"), std::string::npos) << pane.capture(false);
}

// A last screen taller than the terminal (a 25-row notice in 24 rows) is left showing its
// rows in use, with the cursor below them, instead of the request to resize.
TEST_F(TerminalBackendInTmux, LastScreenShowsInASmallerTerminal) {
  TmuxPane pane(script("notice"), 24);
  ASSERT_TRUE(pane.waitFor("finished"));
  ASSERT_TRUE(waitForFile("after"));
  EXPECT_EQ(dir.read("before"), dir.read("after"));
  const std::string screen = pane.capture(false);
  EXPECT_EQ(screen.rfind("Notice line 1\n", 0), 0u) << screen;
  EXPECT_NE(screen.find("Notice line 15\nfinished"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Please make"), std::string::npos) << screen;
}

TEST_F(TerminalBackendInTmux, StartUpErrorLeavesTheTerminalAlone) {
  TmuxPane pane(script("error"));
  ASSERT_TRUE(pane.waitFor("finished"));
  ASSERT_TRUE(waitForFile("after"));
  EXPECT_EQ(dir.read("status"), "1\n");
  EXPECT_EQ(dir.read("before"), dir.read("after"));
  const std::string coloured = pane.capture(true);
  EXPECT_NE(coloured.find("Error: DEMO.CFG not found!"), std::string::npos);
  EXPECT_EQ(coloured.find("\x1b["), std::string::npos) << coloured;
}

}  // namespace
}  // namespace zem

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <memory>
#include <regex>

#include "console/console.h"
#include "console/terminal_backend.h"

namespace zem {
namespace {

// Input that ends, even inside an escape sequence, ends the program instead of spinning.
TEST(TerminalBackendInput, EndOfInputInsideASequenceEndsTheProgram) {
  EXPECT_EXIT(
      {
        int fds[2];
        if (pipe(fds) != 0) std::exit(99);
        if (write(fds[1], "\x1b[", 2) != 2) std::exit(99);
        close(fds[1]);
        int out = open("/dev/null", O_WRONLY);
        TerminalBackend backend(fds[0], out);
        // The cut sequence is decoded as it stands (Esc, then "["); then the input ends.
        if (backend.waitKey() != keys::Esc) std::exit(98);
        if (backend.waitKey() != Key::plain('[')) std::exit(98);
        backend.waitKey();
        std::exit(97);
      },
      ::testing::ExitedWithCode(129), "");
}

TEST(TerminalBackendInput, ClosedInputEndsTheProgram) {
  EXPECT_EXIT(
      {
        int out = open("/dev/null", O_WRONLY);
        int closed = open("/dev/null", O_RDONLY);
        close(closed);
        TerminalBackend backend(closed, out);
        backend.waitKey();
        std::exit(97);
      },
      ::testing::ExitedWithCode(129), "");
}

// A terminal that follows size requests, as many do: a pseudo terminal whose size the
// test sets when the backend asks for one, signalling the resize as a terminal would.
class ObligingTerminal {
 public:
  explicit ObligingTerminal(TerminalSize size) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    }
    setSize(size);
    reader_ = std::thread([this] { follow(); });
  }
  ~ObligingTerminal() {
    finish();
    if (master_ >= 0) close(master_);
  }

  int fd() const { return slave_; }
  TerminalSize size() const {
    winsize now{};
    ioctl(master_, TIOCGWINSZ, &now);
    return {now.ws_row, now.ws_col};
  }
  // Everything the backend wrote, once it is done with the terminal; every request in
  // it has been followed.
  std::string finish() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
    if (reader_.joinable()) reader_.join();
    return output_;
  }

 private:
  void setSize(TerminalSize size) const {
    winsize wanted{};
    wanted.ws_row = static_cast<unsigned short>(size.rows);
    wanted.ws_col = static_cast<unsigned short>(size.columns);
    ioctl(master_, TIOCSWINSZ, &wanted);
  }

  void follow() {
    static const std::regex request("\x1b\\[8;([0-9]+);([0-9]+)t");
    char buffer[4096];
    for (ssize_t got; (got = read(master_, buffer, sizeof buffer)) > 0;) {
      output_.append(buffer, std::size_t(got));
      std::smatch found;
      std::string unread = output_.substr(followed_);
      while (std::regex_search(unread, found, request)) {
        setSize({std::stoi(found[1]), std::stoi(found[2])});
        kill(getpid(), SIGWINCH);
        followed_ += std::size_t(found.position(0) + found.length(0));
        unread = output_.substr(followed_);
      }
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::thread reader_;
  std::string output_;
  std::size_t followed_ = 0;
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The shell asks for 50 rows; its 25-row quit notice is not asked for but shown in the
// size the terminal had at the start, given back at the end, as much of it as it holds.
TEST(TerminalBackendSize, TheStartSizeComesBackWithTheLastScreenInIt) {
  ObligingTerminal terminal({24, 80});
  {
    Console console(std::make_unique<TerminalBackend>(terminal.fd(), terminal.fd()));
    console.setRows(50);
    console.write("list");
    console.flush();
    EXPECT_EQ(terminal.size(), (TerminalSize{50, 80}));
    console.setRows(25);
    for (int line = 1; line <= 15; ++line) console.writeLine("Notice line");
  }
  const std::string written = terminal.finish();
  EXPECT_EQ(terminal.size(), (TerminalSize{24, 80}));
  EXPECT_EQ(written.find("\x1b[8;25;80t"), std::string::npos);
  const std::size_t back = written.rfind("\x1b[8;24;80t");
  ASSERT_NE(back, std::string::npos);
  const std::string last = written.substr(back);
  EXPECT_NE(last.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(count(last, "Notice line"), 15u);
  const std::string cursorBelowTheNotice =
      TerminalRenderer::cursorTo(16, 1) + "\x1b[0m\x1b[?25h";
  EXPECT_EQ(last.substr(last.size() - cursorBelowTheNotice.size()), cursorBelowTheNotice);
}

// A swap-out ends the shell with the player's size kept; the run started again after the
// player learns the user's size from the environment and gives that back at its end.
TEST(TerminalBackendSize, ASwapOutKeepsTheSizeForTheNextRunToGiveBack) {
  unsetenv(kTerminalSizeVariable);
  ObligingTerminal terminal({24, 80});
  {
    Console console(std::make_unique<TerminalBackend>(terminal.fd(), terminal.fd()));
    console.setRows(50);
    console.flush();
    EXPECT_EQ(terminal.size(), (TerminalSize{50, 80}));
    console.keepPlaceForRestart();
  }
  ASSERT_NE(std::getenv(kTerminalSizeVariable), nullptr);
  EXPECT_STREQ(std::getenv(kTerminalSizeVariable), "80x24");
  {
    Console console(std::make_unique<TerminalBackend>(terminal.fd(), terminal.fd(),
                                                      terminalSetupFromEnvironment(true)));
    console.setRows(25);
    console.flush();
  }
  const std::string written = terminal.finish();
  EXPECT_EQ(terminal.size(), (TerminalSize{24, 80}));
  EXPECT_EQ(count(written, "\x1b[8;24;80t"), 1u);  // from the second run only
  unsetenv(kTerminalSizeVariable);
}

// The title is sent once the terminal is taken, after the terminal's own title was
// pushed; it is popped around an outside program and at the end, and a control
// character of a folder's name never reaches the terminal.
TEST(TerminalBackendTitle, PushedSetAndPoppedSymmetrically) {
  ObligingTerminal terminal({50, 80});
  {
    Console console(std::make_unique<TerminalBackend>(terminal.fd(), terminal.fd()));
    console.setTitle("C:\\MODS\\ - ZEM Shell");
    console.setRows(50);
    console.write("list");
    console.flush();
    console.suspend();
    console.resume();
    console.setTitle("C:\\B\x1b]2;x\x07\\ - ZEM Shell");
    console.flush();
  }
  const std::string written = terminal.finish();
  const std::string first = "\x1b[22;0t\x1b]2;C:\\MODS\\ - ZEM Shell\x07";
  EXPECT_EQ(count(written, "\x1b[22;0t"), 2u);  // at the start and after the program
  EXPECT_EQ(count(written, "\x1b[23;0t"), 2u);  // before the program and at the end
  EXPECT_EQ(count(written, first), 2u);
  EXPECT_NE(written.find("\x1b]2;C:\\B]2;x\\ - ZEM Shell\x07"), std::string::npos);
  EXPECT_LT(written.find("\x1b[22;0t"), written.find("list"));
  EXPECT_GT(written.rfind("\x1b[23;0t"), written.rfind("\x1b]2;"));
}

// A run that never names a title leaves the terminal's own alone.
TEST(TerminalBackendTitle, NoTitleNoTitleSequences) {
  ObligingTerminal terminal({50, 80});
  {
    Console console(std::make_unique<TerminalBackend>(terminal.fd(), terminal.fd()));
    console.setRows(50);
    console.write("list");
  }
  const std::string written = terminal.finish();
  EXPECT_EQ(written.find("\x1b]2;"), std::string::npos);
  EXPECT_EQ(written.find("\x1b[23;0t"), std::string::npos);
}

}  // namespace
}  // namespace zem
