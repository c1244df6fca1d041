// Lists a folder of 10,000 files twice and reads each file's 26-byte header, as a scan
// does, through DosFileSystem and through plain readdir/open/fstat/read/close (the
// length is wanted too); prints both times and their ratio. Once with 8.3 host names, once with long names that need aliases.
// Aliases are kept in a store of the run's own: the first run gives and keeps them, a
// fresh DosFileSystem (a new process) takes them from the store.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos_file_system.h"
#include "testing/temp_dir.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 7;

using Clock = std::chrono::steady_clock;

std::vector<std::string> plainListing(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

size_t baseline(const std::string& folder) {
  plainListing(folder);
  size_t bytes = 0;
  char header[26];
  for (const auto& name : plainListing(folder)) {
    int fd = open((folder + "/" + name).c_str(), O_RDONLY);
    struct stat st{};
    fstat(fd, &st);
    bytes += static_cast<size_t>(read(fd, header, sizeof header));
    close(fd);
  }
  return bytes;
}

size_t throughDos(zem::DosFileSystem& dos, const std::string& dosFolder) {
  dos.listPlainFiles(dosFolder + "*.*");
  size_t bytes = 0;
  for (const auto& name : dos.listPlainFiles(dosFolder + "*.*")) {
    bytes += dos.readHeader(dosFolder + name, 26)->bytes.size();
  }
  return bytes;
}

template <typename Work>
double milliseconds(Work work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void run(const char* label, bool longNames) {
  zem::testing::TempDir temp;
  std::string content(2048, 'x');
  for (int i = 0; i < kFiles; ++i) {
    std::string name = longNames ? "a rather long song name " : "S";
    name += std::to_string(i);
    name += longNames ? ".mod" : ".MOD";
    temp.write("home/ann/mods/" + name, content);
  }
  std::string folder = (temp.path() / "home" / "ann" / "mods").string();
  zem::testing::TempDir state;
  auto store = state.path() / "aliases.db";
  const char* dosFolder = "C:\\HOME\\ANN\\MODS\\";
  zem::DosFileSystem cold{{{'C', temp.path()}}, store};
  double first = milliseconds([&] { throughDos(cold, dosFolder); });
  zem::DosFileSystem dos{{{'C', temp.path()}}, store};
  // Rounds alternate, so a busy moment of the machine falls on both sides alike.
  double plain = 1e18;
  double mapped = 1e18;
  double fresh = 1e18;
  for (int round = 0; round < kRounds; ++round) {
    plain = std::min(plain, milliseconds([&] { baseline(folder); }));
    mapped = std::min(mapped, milliseconds([&] { throughDos(dos, dosFolder); }));
    fresh = std::min(fresh, milliseconds([&] {
                       zem::DosFileSystem started{{{'C', temp.path()}}, store};
                       throughDos(started, dosFolder);
                     }));
  }
  std::printf("%-10s baseline %7.2f ms  dos %7.2f ms  ratio %.2f  (fresh process %.2f ms, ratio "
              "%.2f; first run, aliases given: %.2f ms)\n",
              label, plain, mapped, mapped / plain, fresh, fresh / plain, first);
}

}  // namespace

int main() {
  run("8.3 names", false);
  run("long names", true);
}
