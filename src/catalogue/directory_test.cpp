#include "catalogue/directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::FakeCommandRunner;
using testing::FakeFileSystem;
using zem::ScriptedBackend;
using testing::TestScreen;

TEST(NormaliseDirectory, AddsTheRootAndTheTrailingBackslash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mods", "\\mods\\"},          {"D:", "D:\\"},
      {"C:MODS", "C:MODS\\"},        {"\\", "\\"},
      {"C:\\SONGS\\", "C:\\SONGS\\"}, {"\\MODS", "\\MODS\\"},
      {"m", "\\m\\"},                {"my mods\\", "\\my mods\\"},
  };
  for (const auto& [typed, normalised] : cases) {
    EXPECT_EQ(normaliseDirectory(typed), normalised) << typed;
  }
}

TEST(IsSongFileName, AcceptsExactlyTheTailsOfTheExtensionText) {
  const std::vector<std::string> tails = {
      "MOD", "ODS", "DST", "STM", "TMS", "MS3", "S3M", "3MM", "MMT", "MTM", "TM6",
      "M66", "669", "69F", "9FA", "FAR", "ARA", "RAM", "AMF", "MFN", "FNS", "NST",
      "STZ", "TZI", "ZIP", "IPA", "PAR", "ARJ", "RJL", "JLZ", "LZH"};
  ASSERT_EQ(tails.size(), 31u);
  for (const auto& tail : tails) EXPECT_TRUE(isSongFileName("SONG." + tail)) << tail;

  const std::vector<std::string> accepted = {"PROGRAM", "MOD", "A.PAR", "X.RAM", "MYMOD",
                                             "M",       "AR",  "ZI",    "LZH"};
  for (const auto& name : accepted) EXPECT_TRUE(isSongFileName(name)) << name;

  const std::vector<std::string> refused = {
      "README.TXT", "X.MO", "SETUP.EXE", "song.mod", "SONG.Mod",
      "",        "X",          ".",    "HZ",        "SONG.MDO", "SONG.OMD"};
  for (const auto& name : refused) EXPECT_FALSE(isSongFileName(name)) << name;
}

TEST(IsSongFileName, LaterFormatsAreAcceptedByTheirWholeExtension) {
  const std::vector<std::string> accepted = {
      "DALI.XM", "SONG.IT", "TUNE~1.MPT", "tune.mptm", "a.xm",  "X.Okt", "SONG.OKTA",
      "S.DIGI",  "S.MED",   "S.PTM",      "S.ULT",     "S.DBM", "S.MDL", "S.AMS",
      "S.DMF",   "S.PSM",   "S.MT2",      "S.GDM",     "S.IMF", "S.STX", "S.DSM",
      "A.B.XM"};
  for (const auto& name : accepted) EXPECT_TRUE(isSongFileName(name)) << name;
  // The whole extension, not its end nor a name that merely ends in one.
  const std::vector<std::string> refused = {"DALIXM", "SONGIT", "S.AXM",  "S.ITX", "XM.TXT",
                                            "S.MPTX", "S.PT",   "S.XM.", "S.",    ".XMM"};
  for (const auto& name : refused) EXPECT_FALSE(isSongFileName(name)) << name;
}

// Plays the interpreter's part in the existence test: the scratch file named after ">"
// gets a line when the pattern names a directory that holds a file; "del" removes it.
struct ExistenceFixture {
  FakeFileSystem files{"C:\\HOME"};
  FakeCommandRunner commands;

  ExistenceFixture() {
    files.addFile("C:\\MODS\\SONG.MOD", "x");
    commands.onCommand = [this](const std::string& line) {
      std::string upper = line;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const char* dir : {"C:\\MODS\\", "\\MODS\\"}) {
        std::string test = std::string("IF EXIST ") + dir + "*.* ECHO. > ";
        if (upper.rfind(test, 0) == 0) files.addFile(upper.substr(test.size()), "\r\n");
      }
      if (upper.rfind("DEL ", 0) == 0) files.removeFile(upper.substr(4));
    };
  }
};

// The scratch file of the process 42.
constexpr uint32_t kProcess = 42;
const std::string kScratch = "hi00002a";

// The scratch file of this process, which the start directory and N test with.
std::string ownScratch() {
  char name[16];
  std::snprintf(name, sizeof name, "hi%06x", static_cast<unsigned>(currentProcessId()));
  return name;
}

TEST(DirectoryExists, AsksTheInterpreterAndAlwaysRemovesTheScratchFile) {
  ExistenceFixture f;
  EXPECT_TRUE(directoryExists("C:\\MODS\\", f.files, f.commands, kProcess));
  EXPECT_FALSE(directoryExists("C:\\EMPTY\\", f.files, f.commands, kProcess));
  EXPECT_EQ(f.commands.lines, (std::vector<std::string>{
                                  "if exist C:\\MODS\\*.* echo. > hi00002a", "del hi00002a",
                                  "if exist C:\\EMPTY\\*.* echo. > hi00002a", "del hi00002a"}));
  // When the test found nothing, the scratch file is made empty so that "del" has a file
  // to remove.
  const auto& log = f.files.log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "write C:\\HOME\\HI00002A"), 1);
  EXPECT_FALSE(f.files.fileExists(kScratch));
}

// The scratch name is the process's own, in eight plain digits whatever the id.
TEST(DirectoryExists, TheScratchNameComesFromTheProcessId) {
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {1, "hi000001"}, {0xabcdef, "hiabcdef"}, {4194303, "hi3fffff"}};
  for (const auto& [process, scratch] : cases) {
    ExistenceFixture f;
    directoryExists("C:\\MODS\\", f.files, f.commands, process);
    EXPECT_EQ(f.commands.lines,
              (std::vector<std::string>{"if exist C:\\MODS\\*.* echo. > " + scratch,
                                        "del " + scratch}));
  }
}

// Two shells starting at once in one home: the second chooses its scratch name before the
// first one's IF EXIST has run, and looks at its scratch file after it. With one name for
// both, the second took the first one's file for its answer (a missing folder found) and
// removed it.
TEST(DirectoryExists, TwoInterleavedTestsNeverSeeEachOthersScratchFile) {
  ExistenceFixture f;
  auto actOut = f.commands.onCommand;
  FakeCommandRunner second;
  std::optional<bool> secondFound;
  std::string firstScratch;
  f.commands.onCommand = [&](const std::string& firstLine) {
    if (secondFound) return actOut(firstLine);
    second.onCommand = [&](const std::string& line) {
      actOut(line);
      if (second.lines.size() == 1) actOut(firstLine);  // the first shell's IF EXIST lands now
    };
    secondFound = directoryExists("C:\\EMPTY\\", f.files, second, 43);
    firstScratch = f.files.contents(kScratch).value_or("gone");
  };
  EXPECT_TRUE(directoryExists("C:\\MODS\\", f.files, f.commands, kProcess));
  EXPECT_EQ(secondFound, false);
  EXPECT_EQ(firstScratch, "\r\n");
  EXPECT_EQ(second.lines, (std::vector<std::string>{"if exist C:\\EMPTY\\*.* echo. > hi00002b",
                                                    "del hi00002b"}));
  EXPECT_FALSE(f.files.fileExists(kScratch));
  EXPECT_FALSE(f.files.fileExists("hi00002b"));
}

// An entry of the user's named as the scratch file, a folder or a file, never takes part
// in the test: the first free name after it does, and only that file is ever removed.
// A file HI is the user's like any other.
TEST(DirectoryExists, AnEntryNamedAsTheScratchFileIsLeftAloneForAFreeName) {
  struct Case {
    std::vector<std::string> taken;  // made before the test, relative to C:\HOME
    std::string scratch;
  };
  const std::vector<Case> cases = {
      {{"HI00002A\\KEEP.MOD"}, "hi00002a.1"},
      {{"HI00002A"}, "hi00002a.1"},
      {{"HI00002A", "HI00002A.1\\A.MOD", "HI00002A.2"}, "hi00002a.3"},
      {{"HI", "HI1"}, "hi00002a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scratch);
    ExistenceFixture f;
    for (const auto& name : c.taken) f.files.addFile(name, "mine");
    EXPECT_TRUE(directoryExists("C:\\MODS\\", f.files, f.commands, kProcess));
    EXPECT_FALSE(directoryExists("C:\\EMPTY\\", f.files, f.commands, kProcess));
    EXPECT_EQ(f.commands.lines,
              (std::vector<std::string>{"if exist C:\\MODS\\*.* echo. > " + c.scratch,
                                        "del " + c.scratch,
                                        "if exist C:\\EMPTY\\*.* echo. > " + c.scratch,
                                        "del " + c.scratch}));
    for (const auto& name : c.taken) EXPECT_EQ(f.files.contents(name), "mine") << name;
    EXPECT_FALSE(f.files.fileExists(c.scratch));
  }
}

// Every scratch name of the process taken.
void takeEveryScratchName(FakeFileSystem& files) {
  files.addFile("HI00002A", "mine");
  for (int n = 1; n <= 99; ++n) files.addFile("HI00002A." + std::to_string(n), "mine");
}

// With every scratch name taken, the listing the interpreter would have made answers.
TEST(DirectoryExists, NoFreeScratchNameAsksTheListingAndRunsNothing) {
  ExistenceFixture f;
  takeEveryScratchName(f.files);
  EXPECT_TRUE(directoryExists("\\MODS\\", f.files, f.commands, kProcess));
  EXPECT_FALSE(directoryExists("C:\\EMPTY\\", f.files, f.commands, kProcess));
  EXPECT_TRUE(f.commands.lines.empty());
  EXPECT_EQ(f.files.contents("HI00002A.99"), "mine");
}

// The interpreter finds no file in a folder that holds none; the folder counts all the
// same, whether the interpreter was asked or no scratch name was free to ask it.
TEST(DirectoryExists, AFolderWithoutFilesExists) {
  for (bool scratchFree : {true, false}) {
    SCOPED_TRACE(scratchFree ? "asked" : "no scratch name");
    ExistenceFixture f;
    if (!scratchFree) takeEveryScratchName(f.files);
    f.files.createDirectory("C:\\VOID");
    EXPECT_TRUE(directoryExists("C:\\VOID\\", f.files, f.commands, kProcess));
    EXPECT_FALSE(directoryExists("C:\\NONE\\", f.files, f.commands, kProcess));
    if (scratchFree) {
      EXPECT_EQ(f.commands.lines.front(), "if exist C:\\VOID\\*.* echo. > hi00002a");
      EXPECT_FALSE(f.files.fileExists(kScratch));
    }
  }
}

TEST(DirectoryExists, ATypedTextIsOneQuotedArgument) {
  ExistenceFixture f;
  auto& commands = f.commands;
  directoryExists("\\a b > c | d\\", f.files, commands, kProcess);
  directoryExists("\\say \"x\"\\", f.files, commands, kProcess);
  EXPECT_EQ(commands.lines[0], "if exist \"\\a b > c | d\\\"*.* echo. > hi00002a");
  EXPECT_EQ(commands.lines[2], "if exist \"\\say \"\"x\"\"\\\"*.* echo. > hi00002a");
}

TEST(ChooseStartDirectory, WithoutArgumentTakesTheCurrentDirectoryUntested) {
  for (const auto& [current, path] : std::vector<std::pair<std::string, std::string>>{
           {"C:\\MUSIC", "C:\\MUSIC\\"}, {"C:\\", "C:\\"}}) {
    FakeFileSystem files(current);
    FakeCommandRunner commands;
    TestScreen screen;
    Catalogue catalogue;
    EXPECT_EQ(chooseStartDirectory("", catalogue, files, commands, screen.console),
              StartOutcome::Scan);
    EXPECT_EQ(catalogue.currentPath, path);
    EXPECT_TRUE(commands.lines.empty());
  }
}

TEST(ChooseStartDirectory, TestsTheTypedFormAndKeepsItUpperCased) {
  ExistenceFixture f;
  TestScreen screen;
  Catalogue catalogue;
  EXPECT_EQ(chooseStartDirectory("c:\\mods", catalogue, f.files, f.commands, screen.console),
            StartOutcome::Scan);
  EXPECT_EQ(f.commands.lines.front(), "if exist c:\\mods\\*.* echo. > " + ownScratch());
  EXPECT_EQ(catalogue.currentPath, "C:\\MODS\\");
}

TEST(ChooseStartDirectory, AMissingDirectoryEndsTheProgramWithAMessageAtTheCursor) {
  FakeFileSystem files;
  FakeCommandRunner commands;
  TestScreen screen;
  screen.console.setColours(7, 0);
  screen.console.moveTo(5, 10);
  Catalogue catalogue;
  EXPECT_EQ(chooseStartDirectory("\\NOWHERE", catalogue, files, commands, screen.console),
            StartOutcome::EndProgram);
  EXPECT_EQ(screen.text(5, 10, 28), "Error: Directory not found. ");
  EXPECT_EQ(screen.console.cursorRow(), 6);
  EXPECT_EQ(screen.console.cursorColumn(), 1);
  EXPECT_EQ(catalogue.currentPath, "");
}

std::vector<Key> typed(const std::string& text) {
  auto keys = ScriptedBackend::typing(text);
  keys.push_back(keys::Enter);
  return keys;
}

struct AskFixture {
  ExistenceFixture platform;
  TestScreen screen;

  explicit AskFixture(std::vector<Key> keys) : screen(std::move(keys)) {
    for (int row = 46; row <= 48; ++row) {
      screen.console.moveTo(row, 1);
      screen.console.write(std::string(80, '#'));
    }
    screen.console.setColours(15, 0);
  }
  std::optional<std::string> ask() {
    return askNewDirectory(platform.files, platform.commands, screen.console);
  }
};

TEST(AskNewDirectory, AnAcceptedReplyBecomesTheUpperCasedPath) {
  AskFixture f(typed("mods"));
  EXPECT_EQ(f.ask(), "\\MODS\\");
  EXPECT_EQ(f.platform.commands.lines.front(), "if exist \\mods\\*.* echo. > " + ownScratch());
  EXPECT_EQ(f.screen.text(46, 1, 32), "##Enter full new pathname: mods ");
  EXPECT_EQ(f.screen.text(47, 1, 3), "## ");  // the message area was cleared first
  EXPECT_EQ(f.screen.text(47, 44, 3), "###");
}

TEST(AskNewDirectory, AnEmptyReplyIsNoDirectory) {
  AskFixture f(typed(""));
  EXPECT_EQ(f.ask(), std::nullopt);
  EXPECT_TRUE(f.platform.commands.lines.empty());
  EXPECT_EQ(f.screen.text(46, 1, 45), "##" + std::string(41, ' ') + "##");
}

TEST(AskNewDirectory, AMissingDirectoryIsReportedUntilAKey) {
  auto keys = typed("gone");
  keys.push_back(Key::plain('q'));
  AskFixture f(keys);
  std::string shown;
  int attribute = 0;
  f.screen.backend->onWait = [&] {
    shown = f.screen.text(46, 3, 20);
    attribute = f.screen.console.cellAttribute(46, 3);
  };
  EXPECT_EQ(f.ask(), std::nullopt);
  EXPECT_EQ(shown, "Directory not found.");  // as the last key was awaited
  EXPECT_EQ(attribute, 15);
  EXPECT_TRUE(f.screen.console.pollKey().isNone());  // that key was taken
  EXPECT_EQ(f.screen.text(46, 3, 41), std::string(41, ' '));
}

// A host path is its folder's DOS path, tested like a typed one; a host path of no
// folder is not found without asking the interpreter, and is never read as DOS text.
TEST(AskNewDirectory, AHostPathStandsForItsFoldersDosPath) {
  AskFixture f(typed("../mods"));
  f.platform.files.addHostFolder("../mods", "C:\\MODS");
  EXPECT_EQ(f.ask(), "C:\\MODS\\");
  EXPECT_EQ(f.platform.commands.lines.front(), "if exist C:\\MODS\\*.* echo. > " + ownScratch());

  auto keys = typed("/nowhere");
  keys.push_back(Key::plain('q'));
  AskFixture missing(keys);
  std::string shown;
  missing.screen.backend->onWait = [&] { shown = missing.screen.text(46, 3, 20); };
  EXPECT_EQ(missing.ask(), std::nullopt);
  EXPECT_EQ(shown, "Directory not found.");
  EXPECT_TRUE(missing.platform.commands.lines.empty());
}

TEST(ScanDirectory, CountsAcceptedFilesAndResetsSelectionAndTags) {
  struct Case {
    std::vector<std::string> names;
    int count;
  };
  const std::vector<Case> cases = {
      {{"SONG.MOD", "TUNE.S3M", "README.TXT", "SETUP.EXE"}, 2},
      {{"README.TXT"}, 1},
      {{}, 1},
      {{"A.ZIP", "B.669", "C.XM", "D.TXT"}, 3},
  };
  for (const auto& c : cases) {
    FakeFileSystem files;
    for (const auto& name : c.names) files.addFile("C:\\MODS\\" + name, "data");
    files.addFile("C:\\OTHER\\X.MOD", "elsewhere");
    Catalogue catalogue;
    catalogue.currentPath = "C:\\MODS\\";
    catalogue.entries = {{"OLD.MOD", "old", 5}};
    ShellState state;
    state.selectedIndex = 7;
    state.selectedRow = 3;
    TagList tags;
    tags.toggleTag(1);

    scanDirectory(catalogue, state, tags, files);
    ASSERT_EQ(catalogue.count(), c.count) << c.names.size() << " names";
    for (const auto& entry : catalogue.entries) {
      EXPECT_EQ(entry.fileName, "");
      EXPECT_EQ(entry.songTitle, "");
      EXPECT_EQ(entry.sizeKb, 0);
    }
    EXPECT_TRUE(catalogue.needsLoading());
    EXPECT_EQ(state.selectedIndex, 1);
    EXPECT_EQ(state.selectedRow, 1);
    EXPECT_TRUE(tags.empty());
    EXPECT_EQ(files.log(), std::vector<std::string>{"list C:\\MODS\\*.*"});
  }
}

// Lists more song names than entry numbers can address.
class CrowdedListing : public FakeFileSystem {
 public:
  std::vector<std::string> listPlainFiles(const std::string&) override {
    return std::vector<std::string>(kMaxCatalogueEntries + 2, "SONG.MOD");
  }
};

TEST(ScanDirectory, NeverCountsMoreThanTheEntryLimit) {
  CrowdedListing files;
  Catalogue catalogue;
  ShellState state;
  TagList tags;
  scanDirectory(catalogue, state, tags, files);
  EXPECT_EQ(catalogue.count(), kMaxCatalogueEntries);
}

}  // namespace
}  // namespace zem
