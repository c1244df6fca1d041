// The catalogue over the real DOS file system and command interpreter, on a temporary
// host folder mapped as drive C: with C:\HOME as the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A folder named as the scratch file made DEL ask about every file in it; a file of the
// user's by that name was removed.
TEST(RealFolder, AnEntryNamedAsTheScratchFileTakesNoPartInTheTest) {
  constexpr uint32_t kProcess = 42;  // its scratch file is HI00002A
  for (bool folderFirst : {true, false}) {
    SCOPED_TRACE(folderFirst ? "a folder" : "a file");
    RealFolder folder;
    folder.temp.write("mods/song.mod", "x");
    folder.temp.write(folderFirst ? "home/HI00002A/inside.mod" : "home/hi00002a", "mine");
    fs::create_directories(folder.temp.path() / "empty");
    const auto before = folder.tree();
    EXPECT_TRUE(directoryExists("C:\\MODS\\", folder.files, folder.interpreter, kProcess));
    EXPECT_TRUE(directoryExists("C:\\EMPTY\\", folder.files, folder.interpreter, kProcess));
    EXPECT_FALSE(directoryExists("C:\\MISSING\\", folder.files, folder.interpreter, kProcess));
    EXPECT_EQ(folder.tree(), before);
  }
}

// Runs each line through the interpreter, except that the first one goes to `aroundFirst`,
// which runs it when it likes: so another shell's test can run around it.
class InterleavedRunner : public CommandRunner {
 public:
  explicit InterleavedRunner(Interpreter& own) : own_(own) {}
  int runCommand(const std::string& line) override {
    if (auto around = std::exchange(aroundFirst, nullptr)) {
      around(line);
      return 0;
    }
    return own_.runCommand(line);
  }
  std::function<void(const std::string&)> aroundFirst;

 private:
  Interpreter& own_;
};

// Two shells, each with its own file system and interpreter, testing at once from one
// home: the second chooses its scratch name before the first one's IF EXIST has run and
// looks at its scratch file after it. It never takes the first one's file for its answer
// (with one name for both, a missing folder was found), nor removes it.
TEST(RealFolder, TwoShellsTestingAtOnceKeepTheirOwnScratchFiles) {
  RealFolder first;
  first.temp.write("mods/song.mod", "x");
  const auto before = first.tree();
  DosFileSystem otherFiles{std::map<char, fs::path>{{'C', first.temp.path()}}};
  PlainTerminalHost otherTerminal;
  Interpreter other{otherFiles, otherTerminal};
  // The lambdas below take the path through a plain reference: clang 14 cannot capture
  // a structured binding.
  for (const auto& [probe, exists] :
       std::vector<std::pair<std::string, bool>>{{"C:\\MISSING\\", false},
                                                 {"C:\\MODS\\", true}}) {
    const std::string& secondTests = probe;
    SCOPED_TRACE(secondTests);
    InterleavedRunner firstRunner(first.interpreter);
    InterleavedRunner secondRunner(other);
    std::optional<bool> secondFound;
    bool firstScratchStayed = false;
    firstRunner.aroundFirst = [&](const std::string& firstLine) {
      secondRunner.aroundFirst = [&](const std::string& line) {
        other.runCommand(line);
        first.interpreter.runCommand(firstLine);  // the first shell's IF EXIST lands now
      };
      secondFound = directoryExists(secondTests, otherFiles, secondRunner, 43);
      firstScratchStayed = fs::exists(first.temp.path() / "home" / "hi00002a") &&
                           first.temp.read("home/hi00002a") == "\r\n";
    };
    EXPECT_TRUE(directoryExists("C:\\MODS\\", first.files, firstRunner, 42));
    EXPECT_EQ(secondFound, exists);
    EXPECT_TRUE(firstScratchStayed);
    EXPECT_EQ(first.tree(), before);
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
