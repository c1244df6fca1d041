// What the players' screen costs while a song plays: ZEM.EXE plays an 8-channel module in
// real time at 44.1 kHz to ALSA's null device, once with its screen drawn through the
// real terminal backend into a pipe, once with the screen switched off (ZEM_SCREEN=off),
// in turns, in the same run. Reported: the player's CPU time as a share of one core in
// each way, their ratio, and the bytes the terminal receives per second.
//
//   player_screen_bench [SECONDS]   (each play; 10 by default)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "player_process.h"
#include "demo/demo_tune.h"
#include "demo/s3m_writer.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zem::bench::environment;
using zem::bench::pointers;

struct Play {
  double cpuSeconds = 0;
  double wallSeconds = 0;
  long terminalBytes = 0;
};

// Reads what the player sends until it closes its output; counts the bytes.
long drain(int fd) {
  long bytes = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes += got;
    } else if (got == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

Play play(const fs::path& folder, const std::string& song, int seconds, bool screen) {
  int keys[2], terminal[2];
  if (pipe(keys) != 0 || pipe(terminal) != 0) std::exit(1);
  std::vector<std::string> arguments = {"ZEM.EXE", song, "-s44"};
  std::vector<std::string> settings =
      environment({"ZEM_OUTPUT=device:null", "ZEM_SECONDS=" + std::to_string(seconds), "VORIREVA_ROWS=50",
                   "TERM=xterm-256color"});
  if (!screen) settings.push_back("ZEM_SCREEN=off");
  std::vector<char*> argv = pointers(arguments), envp = pointers(settings);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The keys: a pipe that stays open and silent, so the player never reads an end.
  posix_spawn_file_actions_adddup2(&actions, keys[0], 0);
  posix_spawn_file_actions_adddup2(&actions, terminal[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (int fd : {keys[0], keys[1], terminal[0], terminal[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  const fs::path program = fs::path(VORIREVA_BUILD_DIR) / "home" / "ZEM.EXE";
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::perror("ZEM.EXE");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(keys[0]);
  close(terminal[1]);
  Play result;
  result.terminalBytes = drain(terminal[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
  close(keys[1]);
  close(terminal[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "ZEM.EXE ended with status %d\n", status);
    std::exit(1);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 10;
  zem::testing::TempDir dir;
  zem::demo::TuneShape shape;
  shape.title = "Bench Tune";
  shape.channels = 8;
  dir.write("BENCH.S3M", zem::demo::writeS3m(zem::demo::demoTune(shape)));
  const std::string song = "BENCH.S3M";

  constexpr int kRounds = 2;
  Play drawn, hidden;
  for (int round = 0; round < kRounds; ++round) {
    for (bool screen : {true, false}) {
      const Play one = play(dir.path(), song, seconds, screen);
      Play& total = screen ? drawn : hidden;
      total.cpuSeconds += one.cpuSeconds;
      total.wallSeconds += one.wallSeconds;
      total.terminalBytes += one.terminalBytes;
    }
  }
  const double drawnShare = drawn.cpuSeconds / drawn.wallSeconds;
  const double hiddenShare = hidden.cpuSeconds / hidden.wallSeconds;
  std::printf("8-channel S3M, 44.1 kHz, real time to ALSA's null device, %d x %d s each way\n", kRounds, seconds);
  std::printf("  screen drawn (50 rows): %6.2f %% of one core, %8.0f bytes a second to the terminal\n",
              100 * drawnShare, drawn.terminalBytes / drawn.wallSeconds);
  std::printf("  screen off:             %6.2f %% of one core\n", 100 * hiddenShare);
  std::printf("  drawn / off:            %6.2f\n", drawnShare / hiddenShare);
  return 0;
}
