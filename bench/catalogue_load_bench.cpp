// Loading a large directory into the catalogue: the shell's scan, reading pass and sort
// through the real DOS file system and interpreter, against a plain baseline that lists
// the same folder twice and opens, reads 26 bytes of and closes each file once. Each run
// of the shell is a fresh start with the alias store of an earlier one, for a folder of
// 8.3 names and for one of long names that begin alike.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/directory.h"
#include "catalogue/titles.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "console/headless_backend.h"
#include "platform/dos_file_system.h"
#include "platform/interpreter.h"
#include "state/shell_state.h"
#include "state/tag_list.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRepeats = 9;  // the best run of each side is the least disturbed one

// The host name of song k: an 8.3 name, or a long one that needs an alias.
using SongName = std::string (*)(int k);
std::string shortName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "S%07d.MOD", k);
  return name;
}
std::string longName(int k) {
  char name[48];
  std::snprintf(name, sizeof name, "a long song name %05d.mod", k);
  return name;
}

void makeSongs(const fs::path& folder, int count, SongName nameOf) {
  fs::create_directories(folder);
  for (int k = 1; k <= count; ++k) {
    std::string bytes = "Song number " + std::to_string(k);
    bytes.resize(1100 + k % 200, '\0');
    FILE* out = std::fopen((folder / nameOf(k)).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

double millisecondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

std::vector<std::string> listNames(const fs::path& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

size_t baselineLoad(const fs::path& folder) {
  size_t counted = listNames(folder).size();
  size_t bytesRead = 0;
  char header[26];
  for (const auto& name : listNames(folder)) {
    int fd = open((folder / name).c_str(), O_RDONLY);
    ssize_t got = read(fd, header, sizeof header);
    close(fd);
    if (got > 0) bytesRead += static_cast<size_t>(got);
  }
  return counted + bytesRead;
}

struct ShellTimes {
  double scan = 0;  // the counting scan: the first, uncached DOS listing
  double load = 0;  // state-file check, reading pass (second listing, every file), sort
  double total() const { return scan + load; }
};

// A fresh DosFileSystem per run, as at a start of the shell: nothing cached but what the
// alias store keeps.
int shellLoad(const fs::path& root, const fs::path& store, ShellTimes* times = nullptr) {
  zem::DosFileSystem files(std::map<char, fs::path>{{'C', root}}, store);
  zem::PlainTerminalHost terminal;
  zem::Interpreter interpreter(files, terminal);
  zem::Console console(std::make_unique<zem::HeadlessBackend>(
      std::vector<zem::ScriptStep>{}, std::string()));
  console.setRows(50);
  zem::Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  zem::ShellState state;
  zem::TagList tags;
  double scan = millisecondsOf([&] { zem::scanDirectory(catalogue, state, tags, files); });
  double load = millisecondsOf([&] {
    zem::loadCatalogue(catalogue, state, zem::PlayerSettings{}, files, interpreter, console);
  });
  if (times != nullptr) *times = {scan, load};
  return catalogue.count();
}

void measure(const char* kind, SongName nameOf) {
  std::printf("%s\n%8s %12s %12s %7s %16s\n", kind, "files", "shell ms", "baseline ms", "ratio",
              "shell us/(n lg n)");
  for (int count : {2500, 5000, 10000, 20000}) {
    zem::testing::TempDir temp;
    zem::testing::TempDir state;
    auto store = state.path() / "aliases.db";
    makeSongs(temp.path() / "mods", count, nameOf);
    fs::create_directories(temp.path() / "home");
    auto previous = fs::current_path();
    fs::current_path(temp.path() / "home");

    if (shellLoad(temp.path(), store) != count) {  // also gives the aliases to keep
      std::fprintf(stderr, "the shell loaded a wrong number of entries\n");
      std::exit(1);
    }
    size_t sink = baselineLoad(temp.path() / "mods");
    // Runs alternate, so a busy moment of the machine falls on both sides alike.
    ShellTimes best{1e300, 0};
    double baseline = 1e300;
    for (int run = 0; run < kRepeats; ++run) {
      ShellTimes times;
      shellLoad(temp.path(), store, &times);
      if (times.total() < best.total()) best = times;
      baseline = std::min(baseline,
                          millisecondsOf([&] { sink += baselineLoad(temp.path() / "mods"); }));
    }
    double shell = best.total();
    double perNLogN = shell * 1000.0 / (count * std::log2(static_cast<double>(count)));
    std::printf("%8d %12.2f %12.2f %7.2f %16.4f   (scan %.2f, load %.2f)\n", count, shell,
                baseline, shell / baseline, perNLogN, best.scan, best.load);
    fs::current_path(previous);
    if (sink == 0) std::printf("(nothing read)\n");
  }
}

}  // namespace

int main() {
  measure("8.3 names", shortName);
  measure("long names that begin alike", longName);
  return 0;
}
