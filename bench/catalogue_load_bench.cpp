// Loading a directory into the catalogue, warm: the shell's scan, reading pass and sort
// through the real DOS file system and interpreter, against a plain baseline that lists
// the same folder twice and opens, fstats, reads 26 bytes of and closes each file once.
// Each run of the shell is a fresh start with the alias store of an earlier one, as a
// new process would be, for 1,000, 10,000 and 32,767 files of 8.3 names, of long names
// and of long names that begin alike, and for 10,000 XM and IT files, whose titles lie
// further in than 26 bytes. Goal: every ratio at most 1.15, at most 1.4 for 1,000 files,
// where the fixed cost of a start weighs most.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "long_name_songs.h"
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

// The best run of each side is the least disturbed one; small folders get more runs, as
// a moment's disturbance weighs more on them.
int repeatsFor(int count) { return std::max(9, 40000 / count); }
double goalFor(int count) { return count <= 1000 ? 1.4 : 1.15; }

// The host name of song k: an 8.3 name, or a long one that needs an alias.
using SongName = std::string (*)(int k);
std::string shortName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "S%07d.MOD", k);
  return name;
}
std::string alikeName(int k) {
  char name[48];
  std::snprintf(name, sizeof name, "a long song name %05d.mod", k);
  return name;
}

// Every other song an XM, the others ITs, each with its header's signature and title.
std::string laterName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, k % 2 ? "S%07d.XM" : "S%07d.IT", k);
  return name;
}

using SongBytes = std::string (*)(int k);
std::string modBytes(int k) { return "Song number " + std::to_string(k); }
std::string laterBytes(int k) {
  return k % 2 ? "Extended Module: Song number " + std::to_string(k)
               : "IMPMSong number " + std::to_string(k);
}

void makeSongs(const fs::path& folder, int count, SongName nameOf, SongBytes bytesOf) {
  fs::create_directories(folder);
  for (int k = 1; k <= count; ++k) {
    std::string bytes = bytesOf(k);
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
    struct stat st{};
    fstat(fd, &st);
    ssize_t got = read(fd, header, sizeof header);
    close(fd);
    if (got > 0 && st.st_size > 0) bytesRead += static_cast<size_t>(got);
  }
  return counted + bytesRead;
}

// A fresh DosFileSystem per run, as at a start of the shell: nothing cached but what the
// alias store keeps.
int shellLoad(const fs::path& root, const fs::path& store) {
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
  zem::scanDirectory(catalogue, state, tags, files);
  zem::loadCatalogue(catalogue, state, zem::PlayerSettings{}, files, interpreter, console);
  return catalogue.count();
}

struct Figure {
  double shell = 1e300;
  double baseline = 1e300;
  double ratio() const { return shell / baseline; }
};

Figure measure(int count, SongName nameOf, SongBytes bytesOf) {
  zem::testing::TempDir temp;
  zem::testing::TempDir state;
  auto store = state.path() / "aliases.db";
  makeSongs(temp.path() / "mods", count, nameOf, bytesOf);
  fs::create_directories(temp.path() / "home");
  // A folder changed within the last two seconds might change again within one tick of
  // its timestamp, so every listing reads it again; a user's folder is older than that.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  auto previous = fs::current_path();
  fs::current_path(temp.path() / "home");
  if (shellLoad(temp.path(), store) != count) {  // also gives the aliases to keep
    std::fprintf(stderr, "the shell loaded a wrong number of entries\n");
    std::exit(1);
  }
  size_t sink = baselineLoad(temp.path() / "mods");
  Figure figure;
  // Runs alternate, so a busy moment of the machine falls on both sides alike.
  for (int run = 0; run < repeatsFor(count); ++run) {
    figure.shell = std::min(figure.shell, millisecondsOf([&] { shellLoad(temp.path(), store); }));
    figure.baseline = std::min(
        figure.baseline, millisecondsOf([&] { sink += baselineLoad(temp.path() / "mods"); }));
  }
  fs::current_path(previous);
  if (sink == 0) std::printf("(nothing read)\n");
  return figure;
}

}  // namespace

int main() {
  struct Kind {
    const char* label;
    SongName nameOf;
    SongBytes bytesOf;
    std::vector<int> counts;
  };
  const std::vector<int> allCounts = {1000, 10000, 32767};
  const Kind kinds[] = {{"8.3 names", shortName, modBytes, allCounts},
                        {"long names", zem::bench::longSongName, modBytes, allCounts},
                        {"long names that begin alike", alikeName, modBytes, allCounts},
                        {"XM and IT, 8.3 names", laterName, laterBytes, {10000}}};
  std::printf("warm load against list + open/fstat/read/close, best of 9 to 40\n");
  std::printf("%-28s %8s %10s %12s %7s %6s\n", "", "files", "shell ms", "baseline ms", "ratio",
              "goal");
  int over = 0;
  for (const Kind& kind : kinds) {
    for (int count : kind.counts) {
      Figure figure = measure(count, kind.nameOf, kind.bytesOf);
      const double goal = goalFor(count);
      bool fits = figure.ratio() <= goal;
      over += fits ? 0 : 1;
      std::printf("%-28s %8d %10.2f %12.2f %7.2f %6.2f%s\n", kind.label, count, figure.shell,
                  figure.baseline, figure.ratio(), goal, fits ? "" : "  over the goal");
      std::fflush(stdout);
    }
  }
  std::printf("%d of 10 ratios over the goal\n", over);
  return 0;
}
