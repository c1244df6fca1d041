// The player in a real terminal: its screen, and Esc giving the terminal back intact.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "demo/demo_tune.h"
#include "demo/mod_writer.h"
#include "testing/temp_dir.h"

extern char** environ;

namespace zem {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A tmux server of the test's own with one 80 x 50 pane. Each tmux command writes to a
// file, not a pipe: the server it may start keeps a pipe open and a reader would wait.
class Pane {
 public:
  explicit Pane(std::filesystem::path folder) : folder_(std::move(folder)), socket_("zem-player-" + std::to_string(getpid())) {
    tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "50", "-s", "t",
          "env -i TERM=xterm-256color PATH=/usr/bin:/bin bash --norc --noprofile"});
  }
  ~Pane() { tmux({"kill-server"}); }

  void type(const std::string& text) { tmux({"send-keys", "-t", "t", "-l", text}); }
  void key(const std::string& name) { tmux({"send-keys", "-t", "t", name}); }
  std::string capture(bool escapes = false) {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "t"};
    if (escapes) arguments.push_back("-e");
    return tmux(arguments);
  }
  bool waitFor(const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  std::string tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_});
    std::vector<char*> argv;
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::filesystem::path out = folder_ / "tmux-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    return fileText(out);
  }

  std::filesystem::path folder_;
  std::string socket_;
};

TEST(PlayerTerminal, ShowsItsScreenAndEscGivesTheTerminalBack) {
  if (access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  demo::TuneShape shape;
  shape.title = "Terminal Tune";
  dir.write("SONG.MOD", demo::writeMod(demo::demoTune(shape)));
  std::string dosSong = "C:" + dir.path().string() + "/SONG.MOD";
  std::replace(dosSong.begin(), dosSong.end(), '/', '\\');
  const std::string root = dir.path().string();

  Pane tmux(dir.path());
  // Without -l the song loops until the user leaves.
  tmux.type("stty -a > " + root + "/before.txt; cd " + root + " && ZEM_OUTPUT=device:null " +
            VORIREVA_BUILD_DIR + "/home/ZEM32.EXE '" + dosSong + "' -a40; ended=$?; stty -a > " + root +
            "/after.txt; echo PLAYER-ENDED $ended");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Terminal Tune")) << tmux.capture();
  ASSERT_TRUE(tmux.waitFor("Time        0:01 of 0:07")) << tmux.capture();
  EXPECT_NE(tmux.capture(true).find("\x1b["), std::string::npos);  // colours reached the terminal
  std::string screen = tmux.capture();
  EXPECT_NE(screen.find("ZEM32 module player"), std::string::npos) << screen;
  EXPECT_NE(screen.find("SONG.MOD"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Volume      40"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Esc/Q Back to shell"), std::string::npos) << screen;

  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("PLAYER-ENDED 0")) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("Terminal Tune"), std::string::npos) << "the player's screen was left behind";
  EXPECT_FALSE(fileText(dir.path() / "before.txt").empty());
  EXPECT_EQ(fileText(dir.path() / "before.txt"), fileText(dir.path() / "after.txt"));
}

}  // namespace
}  // namespace zem
