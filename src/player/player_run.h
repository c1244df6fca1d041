// The player programs run as the shell runs them: from a test folder of their own, with
// the settings the test gives and nothing else of the test's environment that steers them.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_tune.h"
#include "demo/mod_writer.h"
#include "testing/temp_dir.h"

extern char** environ;

namespace zem {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string errors;
};

inline std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The cells of a screen file written by a scripted run, without their attributes.
inline std::string dumpedScreen(const fs::path& path) {
  std::string text = readText(path);
  return text.substr(0, text.find("\n--\n"));
}

class PlayerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::path(VORIREVA_BUILD_DIR) / "home";
    fs::copy_file(home_ / "ZEM.INI", dir_.path() / "ZEM.INI");
  }

  // A demo song in the test folder; its DOS path.
  std::string song(const std::string& name, const std::string& bytes) {
    return dosPath(dir_.write(name, bytes));
  }
  std::string modSong(const std::string& name, demo::TuneShape shape = {}) {
    return song(name, demo::writeMod(demo::demoTune(shape)));
  }
  // Through the host names, which lookup takes as well as the aliases: the aliases in a
  // folder as busy as /tmp change whenever other tests add their folders.
  static std::string dosPath(const fs::path& host) {
    std::string path = "C:" + host.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }
  fs::path wavPath() const { return dir_.path() / "OUT.WAV"; }

  // Runs a player from the test folder, as the shell does from its home.
  Outcome run(const std::string& program, std::vector<std::string> arguments,
          std::map<std::string, std::string> settings = {}) {
    settings.emplace("ZEM_OUTPUT", "wav:" + wavPath().string());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      std::string text = *entry;
      std::string name = text.substr(0, text.find('='));
      if (!settings.count(name) && !name.starts_with("ZEM_") && !name.starts_with("VORIREVA_"))
        environment.push_back(text);
    }
    for (const auto& [name, value] : settings)
      if (!value.empty()) environment.push_back(name + "=" + value);
    arguments.insert(arguments.begin(), program);
    return spawn(home_ / program, arguments, environment);
  }

  Outcome spawn(const fs::path& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
    auto pointers = [](const std::vector<std::string>& words) {
      std::vector<char*> out;
      for (const std::string& word : words) out.push_back(const_cast<char*>(word.c_str()));
      out.push_back(nullptr);
      return out;
    };
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    const fs::path out = dir_.path() / "stdout.txt", errors = dir_.path() / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readText(out);
    result.errors = readText(errors);
    return result;
  }

  // Plays on ALSA's null device in real time, steered by the key script `keys`; the k-th
  // Dump of the script writes screenFile(k).
  Outcome playScripted(const std::string& program, std::vector<std::string> arguments, const std::string& keys,
                       std::map<std::string, std::string> settings = {}) {
    dir_.write("KEYS", keys);
    settings.emplace("ZEM_OUTPUT", "device:null");
    settings.emplace("VORIREVA_KEYS", (dir_.path() / "KEYS").string());
    settings.emplace("VORIREVA_SCREEN", (dir_.path() / "SCREEN").string());
    return run(program, std::move(arguments), settings);
  }
  fs::path screenFile(int dump) const { return dir_.path() / ("SCREEN." + std::to_string(dump)); }

  testing::TempDir dir_;
  fs::path home_;
};

}  // namespace zem
