#include "platform/host_arguments.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

TEST(HostArguments, HostFoldersBecomeDosPathsEverythingElseStays) {
  testing::TempDir temp;
  temp.write("home/ann/mods/SONG.MOD", "x");
  temp.write("home/ann/x/README", "x");
  temp.write("home/ann/notes.txt", "x");
  DosFileSystem dos{{{'C', temp.path()}}};
  auto saved = fs::current_path();
  fs::current_path(temp.path() / "home" / "ann" / "mods");
  struct Case {
    std::string argument;
    std::string expected;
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
      {"/ns", "/ns"},
      {"/NS", "/NS"},
      {"-?", "-?"},
      {"C:\\MUSIC", "C:\\MUSIC"},
      {"C:..", "C:.."},
      {"\\HOME", "\\HOME"},
      {"../notes.txt", "../notes.txt"},  // a file, not a folder
      {"../absent", "../absent"},
      {"", ""},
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

}  // namespace
}  // namespace zem
