// Playing through the swapper in a real terminal: the shell's process is gone while the
// player runs, the list comes back, a quit ends the swapper and gives the terminal back.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "demo/demo_songs.h"
#include "shell_run.h"
#include "tmux_session.h"

namespace zem::testing::playing_terminal_test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSwapCountOffset = 21;

ShellWorld worldWithSongs() {
  ShellWorld world;
  for (const auto& song : demo::demoSongFiles())
    if (song.name == "SONG1.MOD" || song.name == "SONG4.STM") world.write("MODS/" + song.name, song.bytes);
  return world;
}

// The shell started in the pane with `output` for the players, between two `stty -a`.
std::string shellCommand(const ShellWorld& world, const std::string& output, int run) {
  std::string root = world.root().string();
  return "stty -a > " + root + "/before.txt; cd " + world.home().string() +
         " && HOME=" + root + " VORIREVA_DRIVES=C=" + root + " ZEM_SECONDS=3 ZEM_OUTPUT=" + output + " " +
         VORIREVA_BUILD_DIR + "/vorireva C:\\\\MODS; stty -a > " + root +
         "/after.txt; echo SHELL-\"\"" + std::to_string(run) + "-ENDED";
}

// Process ids of `program` running in this world's home (other tests run shells too).
std::vector<pid_t> processesOf(const fs::path& program, const ShellWorld& world) {
  fs::path shell = fs::canonical(program);
  fs::path home = fs::canonical(world.home());
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    if (error || exe != shell) continue;
    fs::path cwd = fs::read_symlink(entry.path() / "cwd", error);
    if (!error && cwd == home) found.push_back(std::stoi(entry.path().filename().string()));
  }
  return found;
}

std::vector<pid_t> shellProcesses(const ShellWorld& world) {
  return processesOf(fs::path(VORIREVA_BUILD_DIR) / "vorireva", world);
}

bool playerRunning(const ShellWorld& world) {
  return !processesOf(world.home() / "ZEM.EXE", world).empty();
}

// Polls `done` for up to 20 seconds.
template <typename Done>
bool eventually(Done done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The main screen's key help, which neither the launch screen nor the player shows.
constexpr const char* kListShown = "O DOS Shell";

int swapCountIn(const ShellWorld& world) {
  return static_cast<unsigned char>(world.read("HOME/VORIREVA.CFG").at(kSwapCountOffset));
}

TEST(PlayingTerminal, TwoSongsThroughTheSwapperThenQuit) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world = worldWithSongs();
  TmuxSession tmux;
  tmux.type(shellCommand(world, "device:null", 1));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Demo Tune One")) << tmux.capture();
  tmux.key("Enter");
  ASSERT_TRUE(eventually([&] { return playerRunning(world); }));
  EXPECT_TRUE(shellProcesses(world).empty());  // swapped out: only the swapper and the player
  ASSERT_TRUE(eventually([&] { return !playerRunning(world); }));
  ASSERT_TRUE(tmux.waitFor(kListShown)) << tmux.capture();  // the list is back
  EXPECT_EQ(swapCountIn(world), 1);
  tmux.key("Down");
  tmux.key("Enter");
  ASSERT_TRUE(eventually([&] { return playerRunning(world); }));
  ASSERT_TRUE(eventually([&] { return !playerRunning(world); }));
  ASSERT_TRUE(tmux.waitFor(kListShown)) << tmux.capture();
  EXPECT_EQ(swapCountIn(world), 2);
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();  // the swapper ended too
  EXPECT_NE(tmux.capture().find("Thank you for using ZEM Shell with ZEM"), std::string::npos);
  EXPECT_EQ(swapCountIn(world), 0);
  EXPECT_FALSE(fs::exists(world.home() / "ZSWAP.BAT"));
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
}

// A shell killed inside a cycle leaves the counter at 1; the next start plays anyway.
TEST(PlayingTerminal, PlaysAgainAfterTheShellWasKilledInACycle) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world = worldWithSongs();
  fs::path wav = world.root() / "played.wav";
  TmuxSession tmux;
  tmux.type(shellCommand(world, "wav:" + wav.string(), 1));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Demo Tune One")) << tmux.capture();
  tmux.key("Enter");
  // Rendered through the batch file and the player, then the list again.
  ASSERT_TRUE(eventually([&] { return fs::exists(wav) && !shellProcesses(world).empty(); }));
  ASSERT_TRUE(tmux.waitFor(kListShown)) << tmux.capture();
  EXPECT_GT(fs::file_size(wav), 44u);
  for (pid_t shell : shellProcesses(world)) ::kill(shell, SIGKILL);
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));  // the swapper restored it
  EXPECT_EQ(swapCountIn(world), 1);

  fs::remove(wav);
  tmux.type("clear; " + shellCommand(world, "wav:" + wav.string(), 2));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("Demo Tune One")) << tmux.capture();
  tmux.key("Enter");
  ASSERT_TRUE(eventually([&] { return fs::exists(wav) && !shellProcesses(world).empty(); }));
  ASSERT_TRUE(tmux.waitFor(kListShown)) << tmux.capture();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-2-ENDED")) << tmux.capture();
  EXPECT_EQ(swapCountIn(world), 0);
}

}  // namespace
}  // namespace zem::testing::playing_terminal_test

namespace zem::testing::playing_terminal_test {
namespace {

// Files and archives once in a real terminal: open the demo ZIP, copy a song out of it,
// zoom out, delete a song, quit.
TEST(FilesTerminal, ArchiveCopyZoomOutDeleteAndQuit) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ShellWorld world = worldWithSongs();
  fs::create_directories(world.root() / "OUT");
  fs::copy_file(fs::path(VORIREVA_BUILD_DIR) / "demo" / "DEMOS.ZIP", world.root() / "MODS" / "DEMOS.ZIP");
  TmuxSession tmux;
  tmux.type(shellCommand(world, "null", 1));
  tmux.key("Enter");
  ASSERT_TRUE(tmux.waitFor("ZIP archive")) << tmux.capture();
  tmux.key("Enter");  // DEMOS.ZIP sorts first
  ASSERT_TRUE(tmux.waitFor("zoom out of archive")) << tmux.capture();
  tmux.type("C");
  ASSERT_TRUE(tmux.waitFor(" to: ")) << tmux.capture();
  tmux.type("C:\\OUT");
  tmux.key("Enter");
  ASSERT_TRUE(eventually([&] { return !fs::is_empty(world.root() / "OUT"); }));
  ASSERT_TRUE(tmux.waitFor("zoom out of archive")) << tmux.capture();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("Demo Tune One")) << tmux.capture();
  EXPECT_TRUE(eventually([&] { return !fs::exists(world.root() / "MODS" / "$ARC"); }));
  tmux.key("Down");
  tmux.type("D");
  ASSERT_TRUE(tmux.waitFor("Delete SONG1.MOD?")) << tmux.capture();
  tmux.type("y");
  ASSERT_TRUE(eventually([&] { return !fs::exists(world.root() / "MODS" / "SONG1.MOD"); }));
  ASSERT_TRUE(tmux.waitFor(kListShown)) << tmux.capture();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.waitFor("SHELL-1-ENDED")) << tmux.capture();
  EXPECT_EQ(world.read("before.txt"), world.read("after.txt"));
  EXPECT_TRUE(fs::exists(world.root() / "MODS" / "SONG4.STM"));
}

}  // namespace
}  // namespace zem::testing::playing_terminal_test
