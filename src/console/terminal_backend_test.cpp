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
  explicit TmuxPane(const std::string& script)
      : socket_("zemconsole" + std::to_string(getpid()) + "_" + std::to_string(++count_)) {
    run(tmux() + " -f /dev/null new-session -d -x 80 -y 50 'sh " + script + "'");
  }
  ~TmuxPane() { run(tmux() + " kill-server 2>/dev/null"); }

  std::string capture(bool escapes) const {
    return run(tmux() + " capture-pane -p" + (escapes ? " -e" : "") + " -t 0");
  }
  void sendKeys(const std::string& keys) const { run(tmux() + " send-keys -t 0 " + keys); }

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
  // It traps Ctrl+C so that it outlives a demo ended by one.
  std::string script(const std::string& arguments) const {
    const std::string d = dir.path().string();
    return dir
        .write("run.sh", "trap : INT\nstty -a > " + d + "/before\n" + CONSOLE_DEMO_PATH + " " +
                             arguments + "\necho $? > " + d + "/status\nstty -a > " + d +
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

}  // namespace
}  // namespace zem
