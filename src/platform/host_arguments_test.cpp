#include "platform/host_arguments.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

// At a prompt a bare word is DOS, even where a host entry has that name; only the host
// forms (/, ~, ., ..) are host paths, and those name a folder a drive holds or nothing.
TEST(HostArguments, APromptsReplyIsAHostFolderADosTextOrNoFolder) {
  using Kind = HostFolder::Kind;
  testing::TempDir temp;
  temp.write("home/ann/mods/SONG.MOD", "x");
  temp.write("home/ann/My Songs/A.MOD", "x");
  temp.write("home/ann/notes.txt", "x");
  fs::create_directories(temp.path() / "home" / "ann" / "x");
  DosFileSystem dos{{{'C', temp.path()}}};
  auto saved = fs::current_path();
  const char* savedHome = std::getenv("HOME");
  const std::string previousHome = savedHome ? savedHome : "";
  fs::current_path(temp.path() / "home" / "ann");
  ::setenv("HOME", (temp.path() / "home" / "ann").c_str(), 1);
  struct Case {
    std::string typed;
    Kind kind;
    std::string dosPath;
  };
  const Case cases[] = {
      {(temp.path() / "home" / "ann" / "mods").string(), Kind::Folder, "C:\\HOME\\ANN\\MODS"},
      {temp.path().string() + "/", Kind::Folder, "C:\\"},
      {"~", Kind::Folder, "C:\\HOME\\ANN"},
      {"~/mods/", Kind::Folder, "C:\\HOME\\ANN\\MODS"},
      {".", Kind::Folder, "C:\\HOME\\ANN"},
      {"..", Kind::Folder, "C:\\HOME"},
      {"./x", Kind::Folder, "C:\\HOME\\ANN\\X"},
      {"../ann/My Songs", Kind::Folder, "C:\\HOME\\ANN\\MYSONG~1"},
      {"mods", Kind::NotHostPath, ""},
      {"mods/", Kind::NotHostPath, ""},
      {"C:\\MODS", Kind::NotHostPath, ""},
      {"\\mods", Kind::NotHostPath, ""},
      {"~ann", Kind::NotHostPath, ""},
      {".mods", Kind::NotHostPath, ""},
      {"", Kind::NotHostPath, ""},
      {"./notes.txt", Kind::NoFolder, ""},
      {"~/absent", Kind::NoFolder, ""},
      {"/no/such/dir", Kind::NoFolder, ""},
      {temp.path().parent_path().string(), Kind::NoFolder, ""},  // beyond every drive
  };
  for (const auto& c : cases) {
    HostFolder found = dos.hostFolderAsDos(c.typed);
    EXPECT_EQ(found.kind, c.kind) << c.typed;
    EXPECT_EQ(found.dosPath, c.dosPath) << c.typed;
  }
  if (savedHome) ::setenv("HOME", previousHome.c_str(), 1);
  else ::unsetenv("HOME");
  fs::current_path(saved);
}

}  // namespace
}  // namespace zem
