// Runs the real shell headless in a scratch world: C: is a temporary folder holding a
// copy of the delivered home directory, keys come from a script, screens come back as
// dumps that tests read cell by cell.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

// Turns one run of the shell into values a test can compare: a world is filled on disk, a run
// starts the program there and waits for it, and the files it leaves are parsed into screens. The
// folder outlives each run, so settings and other files left by one run are what the next run in
// the same world starts from. A test therefore prepares files and the environment map before
// calling run, and checks the files after it.
extern char** environ;

namespace zem::testing {

// One screen as the headless backend writes it.
struct ScreenDump {
  int rows = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  std::vector<std::u32string> text;   // rows of 80 glyphs
  std::vector<std::string> attributes;  // rows of 160 hex digits

  // A default dump, or one whose header could not be read, keeps rows at 0. Only the header counts
  // here, not how many rows followed it.
  bool valid() const { return rows > 0; }

  // The glyphs from (row, column) on, `count` of them, as UTF-8.
  std::string textAt(int row, int column, int count) const {
    // Rows and columns count from 1. A row outside the dump throws, while a count reaching past
    // the end of the row just gives fewer glyphs.
    std::u32string cells = text.at(row - 1).substr(column - 1, count);
    std::string out;
    for (char32_t c : cells) appendUtf8(out, c);
    return out;
  }
  char32_t glyphAt(int row, int column) const { return text.at(row - 1).at(column - 1); }
  // Each cell takes two hex digits: column 6 starts at offset 10, and "7F" there gives 127.
  int attributeAt(int row, int column) const {
    return std::stoi(attributes.at(row - 1).substr((column - 1) * 2, 2), nullptr, 16);
  }
  std::string rowText(int row) const { return textAt(row, 1, 80); }

  // Three bytes are the longest form written, enough up to U+FFFF: U+2588 becomes E2 96 88.
  static void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  static std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
      auto b = static_cast<unsigned char>(s[i]);
      int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
      // The mask drops the length bits of the lead byte. E2 has two bytes to follow, so 0x0F
      // leaves 2, and 96 88 then extend it to 0x2588.
      char32_t c = extra == 0 ? b : b & (0x3F >> extra);
      // The size check keeps a sequence cut off at the end of the line from reading past it.
      for (int k = 1; k <= extra && i + k < s.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      out += c;
      i += extra + 1;
    }
    return out;
  }

  static ScreenDump read(const std::filesystem::path& file) {
    ScreenDump dump;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return dump;
    // A partly matched header may already have set rows, so a fresh dump is returned to keep it
    // invalid.
    if (std::sscanf(line.c_str(), "rows=%d cursor=%d,%d", &dump.rows, &dump.cursorRow,
                    &dump.cursorColumn) != 3)
      return {};
    for (int r = 0; r < dump.rows && std::getline(in, line); ++r)
      dump.text.push_back(decodeUtf8(line));
    // The separator must be consumed here, or it would become the first attribute row.
    std::getline(in, line);  // "--"
    for (int r = 0; r < dump.rows && std::getline(in, line); ++r)
      dump.attributes.push_back(line);
    return dump;
  }
};

struct ShellRun {
  int exitStatus = -1;
  std::string output;  // what the shell streamed before taking the screen over
  ScreenDump screen;   // the screen at the end
  std::vector<ScreenDump> dumps;  // one per Dump key
};

class ShellWorld {
 public:
  ShellWorld() {
    std::filesystem::create_directories(home());
    // Links are copied as links. Both settings files may already arrive here, which is why the
    // second copy has to overwrite.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VORIREVA_BUILD_DIR) / "home"))
      std::filesystem::copy(entry.path(), home() / entry.path().filename(),
                            std::filesystem::copy_options::copy_symlinks);
    // The delivered files as they stand in the source, not as an earlier run left them.
    for (const char* delivered : {"VORIREVA.CFG", "ZEM.INI"})
      std::filesystem::copy(std::filesystem::path(VORIREVA_SOURCE_DIR) / "home" / delivered,
                            home() / delivered,
                            std::filesystem::copy_options::overwrite_existing);
  }

  // The C: drive of the run.
  const std::filesystem::path& root() const { return root_->path(); }
  // C:\HOME, the shell's current directory.
  std::filesystem::path home() const { return root() / "HOME"; }
  std::filesystem::path write(const std::string& relative, const std::string& bytes) const {
    return root_->write(relative, bytes);
  }
  std::string read(const std::string& relative) const { return root_->read(relative); }

  // Set for every run, over the defaults (ZEM_OUTPUT=null, ...).
  std::map<std::string, std::string> environment;

  ShellRun run(const std::vector<std::string>& arguments, const std::string& keys) const {
    auto keyFile = root() / "keys.txt";
    auto screenFile = root() / "screen.txt";
    auto outputFile = root() / "output.txt";
    root_->write("keys.txt", keys);
    std::vector<std::string> args = {std::string(VORIREVA_BUILD_DIR) + "/vorireva"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The shell gets only these variables and the world's own, not the rest of the test's
    // environment.
    std::map<std::string, std::string> variables = {
        {"VORIREVA_KEYS", keyFile.string()},
        {"VORIREVA_SCREEN", screenFile.string()},
        {"VORIREVA_DRIVES", "C=" + root().string()},
        {"PATH", std::getenv("PATH") ?: "/usr/bin:/bin"},
        {"HOME", root().string()},
        {"ZEM_OUTPUT", "null"}};
    // A value set by the test replaces the default; an empty one is still passed, as an empty
    // variable.
    for (const auto& [name, value] : environment) variables[name] = value;
    std::vector<std::string> env;
    for (const auto& [name, value] : variables) env.push_back(name + "=" + value);
    ShellRun result;
    // The files below are complete only once the process has ended, so the wait comes first.
    result.exitStatus = spawnAndWait(args, env, outputFile);
    result.output = root_->read("output.txt");
    result.screen = ScreenDump::read(screenFile);
    for (int k = 1;; ++k) {
      auto dumpFile = screenFile.string() + "." + std::to_string(k);
      if (!std::filesystem::exists(dumpFile)) break;
      result.dumps.push_back(ScreenDump::read(dumpFile));
      // Otherwise a later run with fewer Dump keys would also collect this run's screens.
      std::filesystem::remove(dumpFile);
    }
    return result;
  }

 private:
  int spawnAndWait(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::filesystem::path& output) const {
    std::vector<char*> argv, envp;
    // These pointers borrow from the caller's strings, which must stay unchanged until the spawn
    // returns.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder changes in the child only; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, home().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // The error comes back as the result; -1 cannot be mistaken for an exit status, which is 0 to
    // 255.
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by SIGKILL gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Held by pointer, so a world can be moved out of a helper function while its folder stays the
  // same; it cannot be copied.
  std::unique_ptr<TempDir> root_ = std::make_unique<TempDir>();
};

}  // namespace zem::testing
