// One whole run of the real shell as a child process, headless, in a ShellWorld: its wall
// time and its own peak resident memory, taken from the kernel when it is reaped.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/shell_run.h"

namespace zem::bench {

struct ChildRun {
  int exitStatus = -1;
  double milliseconds = 0;
  long peakKb = 0;  // the child's VmHWM
};

// The shell started in the world's home with `arguments`, keys from `keys`; the
// environment as ShellWorld::run sets it, and `extra` ("NAME=value") besides.
inline ChildRun runShellChild(const zem::testing::ShellWorld& world,
                              const std::vector<std::string>& arguments,
                              const std::string& keys,
                              const std::vector<std::string>& extra = {}) {
  world.write("keys.txt", keys);
  std::vector<std::string> args = {std::string(VORIREVA_BUILD_DIR) + "/vorireva"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = {
      "VORIREVA_KEYS=" + (world.root() / "keys.txt").string(),
      "VORIREVA_SCREEN=" + (world.root() / "screen.txt").string(),
      "VORIREVA_DRIVES=C=" + world.root().string(),
      "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
      "HOME=" + world.root().string(),
      "ZEM_OUTPUT=null"};
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, world.home().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKb = usage.ru_maxrss;
  return run;
}

}  // namespace zem::bench
