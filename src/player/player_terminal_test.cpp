// The player in a real terminal: its screen, and Esc giving the terminal back intact.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "demo/demo_tune.h"
#include "demo/mod_writer.h"
#include "testing/temp_dir.h"

// POSIX leaves it to the program to declare this. It hands the test's own environment to tmux.
extern char** environ;

namespace zem {
namespace {

// A file that cannot be opened gives an empty string, so a caller comparing two files must also
// check that one has text.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A tmux server of the test's own with one pane of 80 columns. Each tmux command writes to a
// file, not a pipe: the server it may start keeps a pipe open and a reader would wait.
class Pane {
 public:
  // The process id and the height in the socket name keep this server apart from the user's and
  // from those of other test processes. No tmux configuration, an emptied environment and a bash
  // without startup files make the pane behave alike on different machines.
  Pane(std::filesystem::path folder, int rows)
      : folder_(std::move(folder)), socket_("zem-player-" + std::to_string(getpid()) + "-" + std::to_string(rows)) {
    tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", std::to_string(rows), "-s", "t",
          "env -i TERM=xterm-256color PATH=/usr/bin:/bin bash --norc --noprofile"});
  }
  // Ends the shell and a player still running in it, also when a test stops early. The tests
  // declare the pane after the TempDir, so it is destroyed first, while its output folder is still
  // in use.
  ~Pane() { tmux({"kill-server"}); }

  // With -l the text is sent letter by letter; without it, as in key(), a word such as Enter or
  // Escape names a key.
  void type(const std::string& text) { tmux({"send-keys", "-t", "t", "-l", text}); }
  void key(const std::string& name) { tmux({"send-keys", "-t", "t", name}); }
  void resize(int rows) { tmux({"resize-window", "-t", "t", "-x", "80", "-y", std::to_string(rows)}); }
  // Plain text by default, because colour sequences could fall inside a phrase that a test looks
  // for. With `escapes` they are kept, to show that there are any.
  std::string capture(bool escapes = false) {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "t"};
    if (escapes) arguments.push_back("-e");
    return tmux(arguments);
  }
  // Looks every 100 ms for up to 20 seconds and returns as soon as the text is there, so a slow
  // machine costs time but does not fail the test.
  bool waitFor(const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  // Runs one tmux command to its end and returns what it printed. Every call overwrites the same
  // file, so calls must not overlap.
  std::string tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_});
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must not change from here until
    // the spawn. The null pointer ends the list.
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::filesystem::path out = folder_ / "tmux-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The file is complete only once the command has ended, hence the wait before it is read.
    if (posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    return fileText(out);
  }

  std::filesystem::path folder_;
  std::string socket_;
};

struct TerminalRun {
  std::filesystem::path folder;
  std::string command;  // runs the player, then records the terminal's modes and the status
};

// A song in `dir`, and the shell line that plays it with `program` and `settings`.
TerminalRun terminalRun(const testing::TempDir& dir, const std::string& program, const std::string& settings) {
  demo::TuneShape shape;
  shape.title = "Terminal Tune";
  dir.write("SONG.MOD", demo::writeMod(demo::demoTune(shape)));
  std::string dosSong = "C:" + dir.path().string() + "/SONG.MOD";
  std::replace(dosSong.begin(), dosSong.end(), '/', '\\');
  const std::string root = dir.path().string();
  return {dir.path(), "stty -a > " + root + "/before.txt; cd " + root + " && ZEM_OUTPUT=device:null " + settings + " " +
                          VORIREVA_BUILD_DIR + "/home/" + program + " '" + dosSong + "' -a40; ended=$?; stty -a > " +
                          root + "/after.txt; echo PLAYER-ENDED $ended"};
}

// Call this last in a test: it ends the player, and a failed ASSERT here returns from this
// function only, not from the test.
void expectTerminalGivenBack(Pane& tmux, const std::filesystem::path& folder) {
  tmux.key("Escape");
  // The typed command, still visible in the pane, reads "PLAYER-ENDED $ended", so only the output
  // of echo can match the 0. It is printed after after.txt is written, so both files are ready to
  // compare.
  ASSERT_TRUE(tmux.waitFor("PLAYER-ENDED 0")) << tmux.capture();
  const std::string after = tmux.capture();
  EXPECT_EQ(after.find("Terminal Tune"), std::string::npos) << "the player's screen was left behind: " << after;
  EXPECT_EQ(after.find("Please make"), std::string::npos) << after;
  // Without this, two missing files would count as equal.
  EXPECT_FALSE(fileText(folder / "before.txt").empty());
  EXPECT_EQ(fileText(folder / "before.txt"), fileText(folder / "after.txt"));
}

std::vector<std::string> paneLines(const std::string& capture) {
  std::vector<std::string> out;
  std::istringstream in(capture);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(PlayerTerminal, ShowsItsScreenAndEscGivesTheTerminalBack) {
  if (access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  const TerminalRun run = terminalRun(dir, "ZEM32.EXE", "");
  Pane tmux(dir.path(), 50);
  // Without -l the song loops until the user leaves.
  tmux.type(run.command);
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Terminal Tune")) << tmux.capture();
  // The second wait shows that the song is advancing, not just that the screen was drawn once.
  ASSERT_TRUE(tmux.waitFor("0:01 of 0:07")) << tmux.capture();
  EXPECT_NE(tmux.capture(true).find("\x1b["), std::string::npos);  // colours reached the terminal
  const std::vector<std::string> screen = paneLines(tmux.capture());
  ASSERT_EQ(screen.size(), 50u);
  EXPECT_NE(screen[0].find("ZEM32 module player"), std::string::npos) << screen[0];
  EXPECT_NE(screen[1].find("File SONG.MOD"), std::string::npos) << screen[1];
  EXPECT_NE(screen[3].find("Volume 40"), std::string::npos) << screen[3];
  EXPECT_EQ(screen[7].substr(0, 4), "  4 ") << "a row per channel";
  // The bar between the meters, character 0xB3 on the console, reaches the terminal as this
  // Unicode line.
  EXPECT_NE(screen[7].find("\u2502"), std::string::npos) << screen[7];
  EXPECT_NE(screen[9].find("  1 Square lead"), std::string::npos) << screen[9];
  EXPECT_NE(screen[49].find("F1 Help  Esc Back"), std::string::npos) << screen[49];
  expectTerminalGivenBack(tmux, dir.path());
}

// A terminal of 24 rows, smaller than any screen height the launch can set: the player
// draws in the rows there are, keys on the last one, instead of asking for more.
TEST(PlayerTerminal, DrawsInTheRowsOfASmallTerminal) {
  if (access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  const TerminalRun run = terminalRun(dir, "VOK.EXE", "VORIREVA_ROWS=25");
  Pane tmux(dir.path(), 24);
  tmux.type(run.command);
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("0:01 of 0:07")) << tmux.capture();
  const std::vector<std::string> screen = paneLines(tmux.capture());
  ASSERT_EQ(screen.size(), 24u);
  EXPECT_NE(screen[0].find("VOK module player"), std::string::npos) << tmux.capture();
  EXPECT_NE(screen[1].find("Title Terminal Tune"), std::string::npos) << tmux.capture();
  // Four rows of head and four channels leave rows 9 to 22 for 14 * 2 = 28 names; row 23 tells of
  // the rest and row 24 has the keys.
  EXPECT_NE(screen[22].find(" Names 1-28 of 31"), std::string::npos) << tmux.capture();
  EXPECT_NE(screen[23].find("F1 Help  Esc Back"), std::string::npos) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("Please make"), std::string::npos) << tmux.capture();
  expectTerminalGivenBack(tmux, dir.path());
}

// The terminal changes size while the song plays: the screen is laid out anew in the
// height that fits now, and again when the terminal grows back.
TEST(PlayerTerminal, LaysTheScreenOutAnewWhenTheTerminalChangesSize) {
  if (access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  const TerminalRun run = terminalRun(dir, "ZEM.EXE", "");
  Pane tmux(dir.path(), 50);
  tmux.type(run.command);
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("0:01 of 0:07")) << tmux.capture();
  ASSERT_NE(paneLines(tmux.capture())[49].find("F1 Help  Esc Back"), std::string::npos) << tmux.capture();
  // The pane's lines once the keys row is on line `keysLine`.
  auto screenWithKeysOn = [&](size_t keysLine) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> screen;
    while (std::chrono::steady_clock::now() < end) {
      screen = paneLines(tmux.capture());
      if (screen.size() >= keysLine && screen[keysLine - 1].find("F1 Help  Esc Back") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return screen;
  };
  tmux.resize(30);
  const std::vector<std::string> small = screenWithKeysOn(25);
  ASSERT_GE(small.size(), 25u) << tmux.capture();
  EXPECT_NE(small[24].find("F1 Help  Esc Back"), std::string::npos) << tmux.capture();
  EXPECT_NE(small[0].find("ZEM module player"), std::string::npos) << tmux.capture();
  EXPECT_NE(small[8].find("  1 Square lead"), std::string::npos) << tmux.capture();
  // Offset 40 is column 41, where the second column of names starts: 16 names on the left, then
  // 17.
  EXPECT_EQ(small[8].substr(40, 3), " 17") << "the 31 names in two columns\n" << tmux.capture();
  EXPECT_EQ(tmux.capture().find("Please make"), std::string::npos) << tmux.capture();
  tmux.resize(50);
  const std::vector<std::string> large = screenWithKeysOn(50);
  ASSERT_EQ(large.size(), 50u) << tmux.capture();
  EXPECT_NE(large[49].find("F1 Help  Esc Back"), std::string::npos) << tmux.capture();
  EXPECT_NE(large[0].find("ZEM module player"), std::string::npos) << tmux.capture();
  // tmux leaves out the spaces at the end of a line, so a blank row arrives as an empty string. At
  // 25 rows the names began on this line.
  EXPECT_EQ(large[8], "") << "a blank row above the names, as at 50 rows from the start\n" << tmux.capture();
  EXPECT_NE(large[9].find("  1 Square lead"), std::string::npos) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("Please make"), std::string::npos) << tmux.capture();
  expectTerminalGivenBack(tmux, dir.path());
}

}  // namespace
}  // namespace zem
