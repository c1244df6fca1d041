// ZEM.EXE's render of a long module to a 16-bit WAV file against openmpt123 rendering the
// same module with the same settings (44.1 kHz, stereo, linear interpolation, full
// separation, no gain, no dither), each as a whole process, in turns A B A B in the same
// run. Reported: the median wall and CPU seconds of each, ZEM.EXE's as a ratio to
// openmpt123's (the goal: at most 1.0), and how the two files' samples compare. A few
// differ by one step: libopenmpt's 16-bit samples depend a little on how many frames each
// read asks for, and the two programs read in pieces of different sizes.
//
//   player_render_bench [ROUNDS]   (5 by default; openmpt123 from scripts/install-deps.sh)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

constexpr int kRepeats = 32;  // the tune's four orders, so about four minutes of sound

struct Run {
  double wallSeconds = 0;
  double cpuSeconds = 0;
};

double seconds(const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; }

// Runs the program (found on PATH when it has no slash) in `folder`, its output thrown away.
Run run(const fs::path& folder, std::vector<std::string> arguments, std::vector<std::string> settings) {
  std::vector<std::string> variables = environment(std::move(settings));
  std::vector<char*> argv = pointers(arguments), envp = pointers(variables);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "Cannot start %s (scripts/install-deps.sh installs openmpt123)\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run result;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
    std::exit(1);
  }
  return result;
}

uint32_t little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return value;
}

// The 16-bit samples of a WAV file's data chunk, wherever among the chunks it stands.
std::vector<int16_t> wavSamples(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return {};
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const size_t size = little(bytes, at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      std::vector<int16_t> samples(std::min(size, bytes.size() - at - 8) / 2);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(little(bytes, at + 8 + 2 * i, 2));
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

void compareSamples(const std::vector<int16_t>& ours, const std::vector<int16_t>& reference) {
  const size_t common = std::min(ours.size(), reference.size());
  size_t differing = 0;
  int largest = 0;
  for (size_t i = 0; i < common; ++i) {
    const int difference = std::abs(ours[i] - reference[i]);
    differing += difference != 0;
    largest = std::max(largest, difference);
  }
  std::printf("  samples: %zu from ZEM.EXE, %zu from openmpt123; of the %zu in both, %zu differ "
              "(largest difference %d)%s\n",
              ours.size(), reference.size(), common, differing, largest,
              ours.size() == reference.size() && differing == 0 ? ": equal" : "");
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 5;
  zem::testing::TempDir dir;
  zem::demo::TuneShape shape;
  shape.title = "Render Bench";
  shape.channels = 8;
  shape.order.clear();
  for (int repeat = 0; repeat < kRepeats; ++repeat) shape.order.insert(shape.order.end(), {0, 1, 0, 2});
  dir.write("BENCH.S3M", zem::demo::writeS3m(zem::demo::demoTune(shape)));

  // The shell's command line with its default settings, at 44.1 kHz.
  const std::string zem = (fs::path(VORIREVA_BUILD_DIR) / "home" / "ZEM.EXE").string();
  const std::vector<std::string> ours = {zem, "BENCH.S3M", "-s44", "-g", "-gt", "-a64"};
  const std::vector<std::string> reference = {
      "openmpt123", "--batch", "--quiet", "--no-float", "--samplerate", "44100", "--channels", "2",
      "--filter", "2", "--stereo", "100", "--gain", "0", "--dither", "0", "--repeat", "0",
      "--force", "-o", "ref.wav", "BENCH.S3M"};  // it tells the file type from a lower-case extension
  const std::vector<std::string> ourSettings = {"ZEM_OUTPUT=wav:ZEM.WAV"};

  run(dir.path(), ours, ourSettings);  // warm-up, each once
  run(dir.path(), reference, {});
  std::vector<double> ourWall, ourCpu, referenceWall, referenceCpu, wallRatios, cpuRatios;
  for (int round = 0; round < rounds; ++round) {
    const Run a = run(dir.path(), ours, ourSettings);
    const Run b = run(dir.path(), reference, {});
    ourWall.push_back(a.wallSeconds);
    ourCpu.push_back(a.cpuSeconds);
    referenceWall.push_back(b.wallSeconds);
    referenceCpu.push_back(b.cpuSeconds);
    wallRatios.push_back(a.wallSeconds / b.wallSeconds);
    cpuRatios.push_back(a.cpuSeconds / b.cpuSeconds);
  }
  const size_t frames = wavSamples(dir.path() / "ZEM.WAV").size() / 2;
  std::printf("8-channel S3M, %.1f s of sound, 16-bit stereo WAV at 44.1 kHz, linear interpolation, "
              "no dither; %d rounds A B, medians\n",
              frames / 44100.0, rounds);
  std::printf("  ZEM.EXE     %7.3f s wall  %7.3f s CPU\n", median(ourWall), median(ourCpu));
  std::printf("  openmpt123  %7.3f s wall  %7.3f s CPU\n", median(referenceWall), median(referenceCpu));
  std::printf("  ZEM.EXE / openmpt123: %.2f wall, %.2f CPU (median of the pairs; goal <= 1.0)\n",
              median(wallRatios), median(cpuRatios));
  compareSamples(wavSamples(dir.path() / "ZEM.WAV"), wavSamples(dir.path() / "ref.wav"));
  return 0;
}
