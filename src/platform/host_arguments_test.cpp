#include "platform/host_arguments.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// Nothing stands for a host path that names no folder the drives reach.
using Converted = std::optional<std::string>;

TEST(HostArguments, HostFoldersBecomeDosPathsEverythingElseStays) {
  testing::TempDir temp;
  temp.write("home/ann/mods/SONG.MOD", "x");
  temp.write("home/ann/x/README", "x");
  temp.write("home/ann/notes.txt", "x");
  temp.write("home/ann/mods/C:X", "x");
  DosFileSystem dos{{{'C', temp.path()}}};
  auto saved = fs::current_path();
  fs::current_path(temp.path() / "home" / "ann" / "mods");
  struct Case {
    std::string argument;
    Converted expected;
  };
  const Case cases[] = {
      {(temp.path() / "home" / "ann" / "mods").string(), "C:\\HOME\\ANN\\MODS"},
      {temp.path().string() + "/home/", "C:\\HOME"},
      {".", "C:\\HOME\\ANN\\MODS"},
      {"../x", "C:\\HOME\\ANN\\X"},
      {"../x/", "C:\\HOME\\ANN\\X"},
      {"..", "C:\\HOME\\ANN"},
      {"-ns", "-ns"},
      {"/?", "/?"},
      {"/h", "/h"},
      {"/H", "/H"},
      {"/ns", "/ns"},
      {"/NS", "/NS"},
      {"-?", "-?"},
      {"/nsongs", "/nsongs"},  // a single /word naming nothing is an option word
      {"C:\\MUSIC", "C:\\MUSIC"},
      {"C:..", "C:.."},
      {"\\HOME", "\\HOME"},
      {"MUSIC", "MUSIC"},  // names nothing here: a DOS word
      {"", ""},
      // Host paths that are no folder: a file, nothing at all, or a folder beyond C:.
      {"../notes.txt", std::nullopt},
      {(temp.path() / "home" / "ann" / "notes.txt").string(), std::nullopt},
      {"SONG.MOD", std::nullopt},
      {"../absent", std::nullopt},
      {"/no/such/dir", std::nullopt},
      {"/home/nobody/mods", std::nullopt},
      {temp.path().parent_path().string(), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostArgumentToDos(c.argument, dos), c.expected) << c.argument;
  }
  fs::current_path(temp.path() / "home" / "ann");
  EXPECT_EQ(hostArgumentToDos("mods", dos), "C:\\HOME\\ANN\\MODS");
  EXPECT_EQ(hostArgumentToDos("./mods", dos), "C:\\HOME\\ANN\\MODS");
  EXPECT_EQ(hostArgumentToDos("mods/", dos), "C:\\HOME\\ANN\\MODS");
  fs::current_path(saved);
}

// A single /word that names a host folder is that folder, not an option.
TEST(HostArguments, ASingleSlashWordNamingAFolderIsThatFolder) {
  DosFileSystem dos{{{'C', "/"}}};
  EXPECT_EQ(hostArgumentToDos("/tmp", dos), "C:\\TMP");
  EXPECT_EQ(hostArgumentToDos("/h", dos), "/h");
}

}  // namespace
}  // namespace zem
