// Deleting a folder's files through the interpreter, as the shell does: `ECHO Y | DEL
// dir\*.*` (zooming out of an archive), and one `DEL dir\NAME` per file by its DOS name
// (a tagged delete), for 1,000, 4,000 and 32,767 files of 8.3 names and of long names
// that have aliases. The reference is a plain loop that reads the folder and unlinks each
// file. Each run starts from a folder the DOS file system has listed once, with aliases
// kept in a store of the run's own, as the shell has shown the folder before it deletes.
// The drive's root is dated an hour back, as the folders above a user's songs are: a
// folder changed in the last two seconds is asked again on every walk through it.
// Goal: the cost grows as N log N at most, so the ratio stays about the same from 1,000
// to 32,767 files.
//
//     del_bench [largest]   sizes above `largest` are left out
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_file_system.h"
#include "platform/interpreter.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDosFolder = "C:\\SONGS\\";

std::string hostName(int i, bool longNames) {
  std::string name = longNames ? "a rather long song name " : "S";
  name += std::to_string(i);
  name += longNames ? ".mod" : ".MOD";
  return name;
}

void makeFiles(const fs::path& folder, int count, bool longNames) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    int fd = open((folder / hostName(i, longNames)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, "M.K.", 4) != 4) {
      std::perror("del_bench: making a file");
      std::exit(1);
    }
    close(fd);
  }
}

size_t filesIn(const fs::path& folder) {
  size_t count = 0;
  for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++count;
  return count;
}

template <typename Work>
double milliseconds(Work work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What every side must have done: the folder is empty afterwards.
void expectEmpty(const fs::path& folder, const char* side) {
  if (size_t left = filesIn(folder); left != 0) {
    std::fprintf(stderr, "del_bench: %s left %zu files\n", side, left);
    std::exit(1);
  }
}

double plainUnlink(const fs::path& folder) {
  return milliseconds([&] {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const auto& name : names) unlink((folder / name).c_str());
  });
}

struct Delete {
  zem::testing::TempDir state;
  zem::DosFileSystem files;
  zem::PlainTerminalHost terminal;
  zem::Interpreter interpreter;
  int nul;

  explicit Delete(const fs::path& root)
      : files({{'C', root}}, state.path() / "aliases.db"),
        interpreter(files, terminal),
        nul(open("/dev/null", O_RDWR)) {}
  ~Delete() { close(nul); }

  void run(const std::string& line) { interpreter.runLine(line, nul, nul); }
};

double delAll(const fs::path& root) {
  Delete del(root);
  del.files.listPlainFiles(std::string(kDosFolder) + "*.*");
  return milliseconds([&] { del.run(std::string("ECHO Y | DEL ") + kDosFolder + "*.*"); });
}

double delEach(const fs::path& root) {
  Delete del(root);
  auto names = del.files.listPlainFiles(std::string(kDosFolder) + "*.*");
  return milliseconds([&] {
    for (const auto& name : names) del.run("DEL " + std::string(kDosFolder) + name);
  });
}

void measure(int count, bool longNames) {
  zem::testing::TempDir temp;
  auto folder = temp.path() / "songs";
  makeFiles(folder, count, longNames);
  timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  utimensat(AT_FDCWD, temp.path().c_str(), anHourAgo, 0);
  double plain = plainUnlink(folder);
  expectEmpty(folder, "unlink");
  makeFiles(folder, count, longNames);
  double all = delAll(temp.path());
  expectEmpty(folder, "DEL *.*");
  makeFiles(folder, count, longNames);
  double each = delEach(temp.path());
  expectEmpty(folder, "one DEL per file");
  std::printf("%-10s %6d files  unlink loop %8.1f ms  ECHO Y | DEL *.* %9.1f ms (ratio %6.2f)"
              "  one DEL per file %9.1f ms (ratio %6.2f)\n",
              longNames ? "long names" : "8.3 names", count, plain, all, all / plain, each,
              each / plain);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int largest = argc > 1 ? std::atoi(argv[1]) : 32767;
  for (bool longNames : {false, true}) {
    for (int count : {1000, 4000, 32767}) {
      if (count <= largest) measure(count, longNames);
    }
  }
}
