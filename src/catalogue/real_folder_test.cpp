// The catalogue over the real DOS file system and command interpreter, on a temporary
// host folder mapped as drive C: with C:\HOME as the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "catalogue/directory.h"
#include "catalogue/state_file.h"
#include "testing/test_screen.h"
#include "catalogue/titles.h"
#include "platform/dos_file_system.h"
#include "platform/interpreter.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

struct RealFolder {
  testing::TempDir temp;
  fs::path previous = fs::current_path();
  DosFileSystem files{std::map<char, fs::path>{{'C', temp.path()}}};
  PlainTerminalHost terminal;
  Interpreter interpreter{files, terminal};

  RealFolder() {
    fs::create_directories(temp.path() / "home");
    fs::current_path(temp.path() / "home");
  }
  ~RealFolder() { fs::current_path(previous); }

  // Every host file below the folder with its contents.
  std::map<std::string, std::string> tree() const {
    std::map<std::string, std::string> result;
    for (const auto& item : fs::recursive_directory_iterator(temp.path())) {
      auto relative = fs::relative(item.path(), temp.path()).string();
      result[relative] = item.is_regular_file() ? temp.read(relative) : "<dir>";
    }
    return result;
  }
};

TEST(RealFolder, DirectoryExistsSeesFoldersWithAndWithoutFiles) {
  RealFolder folder;
  folder.temp.write("mods/song.mod", "x");
  fs::create_directories(folder.temp.path() / "empty");
  const auto before = folder.tree();
  EXPECT_TRUE(directoryExists("C:\\MODS\\", folder.files, folder.interpreter));
  EXPECT_TRUE(directoryExists("\\mods\\", folder.files, folder.interpreter));
  EXPECT_TRUE(directoryExists("C:\\EMPTY\\", folder.files, folder.interpreter));
  EXPECT_TRUE(directoryExists("\\empty", folder.files, folder.interpreter));
  EXPECT_FALSE(directoryExists("C:\\MISSING\\", folder.files, folder.interpreter));
  EXPECT_FALSE(directoryExists("C:\\MODS\\SONG.MOD\\", folder.files, folder.interpreter));
  EXPECT_EQ(folder.tree(), before);  // HI came and went
}

// A folder HI made DEL ask about every file in it; a file HI of the user's was removed.
TEST(RealFolder, AnEntryNamedHiTakesNoPartInTheTest) {
  for (bool folderHi : {true, false}) {
    SCOPED_TRACE(folderHi ? "folder HI" : "file HI");
    RealFolder folder;
    folder.temp.write("mods/song.mod", "x");
    folder.temp.write(folderHi ? "home/HI/inside.mod" : "home/HI", "mine");
    fs::create_directories(folder.temp.path() / "empty");
    const auto before = folder.tree();
    EXPECT_TRUE(directoryExists("C:\\MODS\\", folder.files, folder.interpreter));
    EXPECT_TRUE(directoryExists("C:\\EMPTY\\", folder.files, folder.interpreter));
    EXPECT_FALSE(directoryExists("C:\\MISSING\\", folder.files, folder.interpreter));
    EXPECT_EQ(folder.tree(), before);
  }
}

TEST(RealFolder, ATypedDirectoryWithCommandCharactersOnlyEverTestsThatDirectory) {
  RealFolder folder;
  folder.temp.write("a b>c|d/song.mod", "x");
  folder.temp.write("home/victim", "keep me");
  const auto before = folder.tree();
  const std::vector<std::pair<std::string, bool>> cases = {
      {"C:\\a b>c|d", true},
      {"C:\\nothing > victim", false},
      {"C:\\x | del victim", false},
      {"C:\\x\" > victim & del \"victim", false},
      {"C:\\a b", false},
  };
  for (const auto& [typed, exists] : cases) {
    EXPECT_EQ(directoryExists(normaliseDirectory(typed), folder.files, folder.interpreter),
              exists)
        << typed;
    EXPECT_EQ(folder.tree(), before) << typed;
  }
}

TEST(RealFolder, ScanAndLoadReadLowerCaseHostNamesThroughTheirDosNames) {
  RealFolder folder;
  std::string title = "real tune";
  title.resize(2048, '\0');
  folder.temp.write("mods/song.mod", title);
  folder.temp.write("mods/tiny.mod", std::string(1023, 'T'));
  folder.temp.write("mods/readme.txt", "not a song");
  folder.temp.write("mods/sub.mod/inner.mod", "a directory is not listed");
  testing::TestScreen screen;
  Catalogue catalogue;
  ShellState state;
  TagList tags;
  ASSERT_EQ(chooseStartDirectory("c:\\mods", catalogue, folder.files, folder.interpreter,
                                 screen.console),
            StartOutcome::Scan);
  scanDirectory(catalogue, state, tags, folder.files);
  EXPECT_EQ(catalogue.count(), 2);
  loadCatalogue(catalogue, state, PlayerSettings{}, folder.files, folder.interpreter,
                screen.console);

  ASSERT_EQ(catalogue.count(), 2);
  EXPECT_EQ(catalogue.entry(1).fileName, "SONG.MOD");
  EXPECT_EQ(catalogue.entry(1).songTitle, "real tune" + std::string(15, ' '));
  EXPECT_EQ(catalogue.entry(1).sizeKb, 2);
  EXPECT_EQ(catalogue.entry(2).fileName, "TINY.MOD");
  EXPECT_EQ(catalogue.entry(2).sizeKb, 0);
}

TEST(RealFolder, RestoreTakesTheCatalogueAndRemovesOnlyTheStateFiles) {
  RealFolder folder;
  folder.temp.write("home/VORIREVA.CFG", "settings");
  folder.temp.write("home/VORIREVA.$$1", "other scratch");
  folder.temp.write("mods/a.mod", std::string(4096, 'A'));
  Catalogue saved;
  saved.currentPath = "C:\\MODS\\";
  saved.entries = {{"A.MOD", "title, with comma\r\n     ", 4}};
  ASSERT_TRUE(writeStateFile(saved, folder.files));
  EXPECT_EQ(folder.temp.read("home/VORIREVA.$$2"), formatStateFile(saved));

  testing::TestScreen screen;
  Catalogue catalogue;
  catalogue.currentPath = "C:\\HOME\\";
  catalogue.entries.assign(1, {});
  loadCatalogue(catalogue, ShellState{}, PlayerSettings{}, folder.files, folder.interpreter,
                screen.console);
  EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\");
  ASSERT_EQ(catalogue.count(), 1);
  EXPECT_EQ(catalogue.entry(1).songTitle, "title, with comma\r\n     ");
  EXPECT_FALSE(fs::exists(folder.temp.path() / "home/VORIREVA.$$2"));
  EXPECT_FALSE(fs::exists(folder.temp.path() / "home/VORIREVA.$$1"));
  EXPECT_TRUE(fs::exists(folder.temp.path() / "home/VORIREVA.CFG"));
}

}  // namespace
}  // namespace zem
