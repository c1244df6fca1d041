/*
 * Checks how a song's title and size get from file bytes into the catalogue, in growing steps. The
 * first tests call the title rules and the size conversion directly, the next run readCatalogue
 * over a fake directory, and the last run loadCatalogue, which adds the choice of the state file,
 * the sort and the message area. Subclasses of the fake file system override its header or listing
 * calls to record what is asked for, look at the screen during a read or supply a huge directory.
 */
#include "catalogue/titles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fake_platform.h"
#include "catalogue/state_file.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::FakeCommandRunner;
using testing::FakeFileSystem;
using testing::TestScreen;

// Built by count, since a string made from a plain literal would end at its first NUL.
std::string nul(size_t count) { return std::string(count, '\0'); }
std::string blanks(size_t count) { return std::string(count, ' '); }
// Thirty bytes, four more than the title rules look at, so a title that ran past byte 25 would
// show lower-case letters.
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";  // header byte k is kLetters[k]

// 669 takes bytes 2 to 25, C up to Z, and MTM bytes 4 to 23. Archives ignore the header, so ARJ
// passes with none. The lower-case s3m is the telling case: it falls back to the default 20 bytes
// where S3M takes 24, while mod gives the same title either way.
TEST(TitleFromHeader, EachTailTakesItsOwnBytes) {
  struct Case {
    std::string tail, header, title;
  };
  const std::vector<Case> cases = {
      {"MOD", kLetters, kLetters.substr(0, 20)},
      {"NST", kLetters, kLetters.substr(0, 20)},
      {"ODS", kLetters, kLetters.substr(0, 20)},  // a straddling tail reads as MOD
      {"S3M", kLetters, kLetters.substr(0, 24)},
      {"STM", kLetters, kLetters.substr(0, 24)},
      {"669", kLetters, kLetters.substr(2, 24)},
      {"MTM", kLetters, kLetters.substr(4, 20)},
      {"FAR", kLetters, kLetters.substr(4, 22)},
      {"AMF", kLetters, kLetters.substr(4, 22)},
      {"ZIP", kLetters, "ZIP archive"},
      {"ARJ", "", "ARJ archive"},
      {"LZH", nul(26), "LZH archive"},
      {"MOD", "0123456789", "0123456789" + blanks(10)},  // a short file reads blanks
      {"669", "01", blanks(24)},
      {"mod", kLetters, kLetters.substr(0, 20)},  // tails compare exactly
      {"s3m", kLetters, kLetters.substr(0, 20)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(titleFromHeader(c.tail, c.header), c.title) << c.tail << " " << c.header;
  }
}

// Bytes after the first NUL are lost even when more text follows: AB, NUL, CD leaves AB and 22
// blanks. A leading NUL therefore gives a blank title.
TEST(FitTitle, CutsAtTheFirstNulAndPadsTo24) {
  struct Case {
    std::string raw, fitted;
  };
  const std::vector<Case> cases = {
      {"MY TUNE" + nul(13), "MY TUNE" + blanks(17)},
      {nul(1) + "HIDDEN", blanks(24)},
      {"AB" + nul(1) + "CD" + nul(1), "AB" + blanks(22)},
      {"ZIP archive", "ZIP archive" + blanks(13)},
      {std::string(24, 'Q'), std::string(24, 'Q')},
      {"\x01\x1b\xff", "\x01\x1b\xff" + blanks(21)},  // control bytes are kept
  };
  for (const auto& c : cases) EXPECT_EQ(fitTitle(c.raw), c.fitted);
}

// The large lengths are those a plain cut to 16 bits would get wrong: 32768 KB would turn into
// -32768, 65535 KB into -1 and 65536 KB into 0.
TEST(SizeKbFromLength, RoundsDownAndStopsAt32767) {
  struct Case {
    int64_t length;
    int16_t kb;
  };
  const std::vector<Case> cases = {{0, 0},          {1023, 0},          {1024, 1},
                                   {2047, 1},       {32767LL * 1024, 32767},
                                   {32768LL * 1024, 32767},   {65535LL * 1024, 32767},
                                   {65536LL * 1024, 32767},   {65537LL * 1024 + 5, 32767}};
  for (const auto& c : cases) EXPECT_EQ(sizeKbFromLength(c.length), c.kb) << c.length;
}

// A directory of files in the fake, each with a title in its first bytes.
struct Folder {
  FakeFileSystem files;
  Catalogue catalogue;
  TestScreen screen;

  Folder() { catalogue.currentPath = "C:\\MODS\\"; }
  void add(const std::string& name, const std::string& bytes) {
    files.addFile("C:\\MODS\\" + name, bytes);
  }
  bool read(int16_t total) {
    MessageAreaProgress progress(screen.console);
    return readCatalogue(catalogue, total, files, progress);
  }
};

// The NULs behind the title end it, and the length sets the size: 3000 bytes are listed as 2 KB.
std::string module(const std::string& title, size_t length) {
  std::string bytes = title;
  bytes.resize(length, '\0');
  return bytes;
}

// The entries stay in the order the files were added, B before A, because sorting is left to
// loadCatalogue. Sizes round down: 5000 bytes give 4 KB and 1023 give 0. A.S3M holds 28 letters,
// of which 24 are taken; E.MOD has 10 bytes, and the rest of its 20-byte title counts as blanks.
TEST(ReadCatalogue, FillsEntriesInListingOrderWithCutAndPaddedTitles) {
  Folder folder;
  folder.add("B.MOD", module("MY TUNE", 3000));
  folder.add("README.TXT", "not a song");
  folder.add("A.S3M", std::string(28, 'S'));
  folder.add("C.ZIP", module("PK", 5000));
  folder.add("D.MOD", module("SMALL", 1023));
  folder.add("E.MOD", "TEN BYTES!");
  ASSERT_TRUE(folder.read(5));

  const std::vector<CatalogueEntry> expected = {
      {"B.MOD", "MY TUNE" + blanks(17), 2},
      {"A.S3M", std::string(24, 'S'), 0},
      {"C.ZIP", "ZIP archive" + blanks(13), 4},
      {"D.MOD", "SMALL" + blanks(19), 0},
      {"E.MOD", "TEN BYTES!" + blanks(14), 0},
  };
  ASSERT_EQ(folder.catalogue.count(), 5);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(folder.catalogue.entry(k).fileName, expected[k - 1].fileName);
    EXPECT_EQ(folder.catalogue.entry(k).songTitle, expected[k - 1].songTitle);
    EXPECT_EQ(folder.catalogue.entry(k).sizeKb, expected[k - 1].sizeKb);
  }
  for (const auto& line : folder.files.log()) {
    EXPECT_NE(line, "read C:\\MODS\\README.TXT") << "a refused file is never opened";
  }
}

// A header of `length` bytes with `text` at `at`, zeros elsewhere.
std::string headerWith(size_t length, std::initializer_list<std::pair<size_t, std::string>> parts) {
  std::string bytes(length, '\0');
  // A part overwrites as many bytes as it has, so the length and the other offsets hold. It must
  // fit inside the length, or the string would grow.
  for (const auto& [at, text] : parts) bytes.replace(at, text.size(), text);
  return bytes;
}

TEST(ReadCatalogue, LaterFormatsTakeTheTitleFromTheirHeaderPlace) {
  struct Case {
    std::string name, bytes, title;
  };
  const std::string long30 = "A TITLE LONGER THAN 24 CHARS!!";
  // S.AMS carries a length byte, 5 at offset 7, so Velvet is cut to Velve. In NOT.XM and T.PSM the
  // text is in its place but the signature differs, so the title is blank. FULL.XM's literal is
  // split after \x1A because the F that follows is a hex digit and would join the escape.
  const std::vector<Case> cases = {
      {"DALI.XM", headerWith(400, {{0, "Extended Module: "}, {17, "Dali Clock"}, {37, "\x1A"}}),
       "Dali Clock"},
      {"FULL.XM", headerWith(400, {{0, "Extended Module: "}, {17, "TWENTY CHARACTERS!!!"},
                                   {37, "\x1A" "FastTracker v2.00"}}),
       "TWENTY CHARACTERS!!!"},
      {"SONG.IT", headerWith(400, {{0, "IMPM"}, {4, long30}}), long30.substr(0, 24)},
      {"TUNE~1.MPT", headerWith(400, {{0, "IMPM"}, {4, "Made\x01In\x1BMPT"}}),
       "Made\x01In\x1BMPT"},  // control bytes kept, as in every title
      {"S.PTM", headerWith(400, {{0, "Poly Title"}, {44, "PTMF"}}), "Poly Title"},
      {"S.ULT", headerWith(400, {{0, "MAS_UTrack_V004"}, {15, "Ultra"}}), "Ultra"},
      {"S.DBM", headerWith(400, {{0, "DBM0"}, {8, "NAME"}, {16, "Digi Pro"}}), "Digi Pro"},
      {"S.MDL", headerWith(400, {{0, "DMDL\x11IN"}, {11, "Trakker"}}), "Trakker"},
      {"S.AMS", headerWith(400, {{0, "AMShdr\x1A\x05VelvetXYZ"}}), "Velve"},  // length byte
      {"S.MT2", headerWith(400, {{0, "MT20"}, {10, "MadTracker 2.0"}, {42, "Mad Song"}}),
       "Mad Song"},
      {"S.GDM", headerWith(400, {{0, "GDM\xFE"}, {4, "General"}}), "General"},
      {"S.PSM", headerWith(400, {{0, "PSM\xFE"}, {4, "Old Studio"}}), "Old Studio"},
      {"S.IMF", headerWith(400, {{0, "Orpheus"}, {60, "IM10"}}), "Orpheus"},
      // Blank where the format keeps no title, or the layout is another than its own.
      {"S.MED", headerWith(400, {{0, "MMD0Title?"}}), ""},
      {"S.OKT", headerWith(400, {{0, "OKTASONGCMOD"}}), ""},
      {"T.PSM", headerWith(400, {{0, "PSM "}, {4, "New Studio"}}), ""},
      {"NOT.XM", headerWith(400, {{0, "Extended Modul"}, {17, "Almost"}}), ""},
      {"SHORT.IT", "IMPM" + std::string("Cut"), "Cut"},  // the missing bytes are blanks
  };
  Folder folder;
  for (const auto& c : cases) folder.add(c.name, c.bytes);
  ASSERT_TRUE(folder.read(static_cast<int16_t>(cases.size())));
  ASSERT_EQ(folder.catalogue.count(), static_cast<int16_t>(cases.size()));
  for (size_t k = 0; k < cases.size(); ++k) {
    // Entry k + 1 is case k because the fake lists files in the order they were added and, as the
    // count above checks, none was refused.
    const CatalogueEntry& entry = folder.catalogue.entry(static_cast<int16_t>(k + 1));
    EXPECT_EQ(entry.fileName, cases[k].name);
    std::string title = cases[k].title;
    title.resize(24, ' ');
    EXPECT_EQ(entry.songTitle, title) << cases[k].name;
  }
}

// Counts the header bytes asked for each file.
class CountingFiles : public FakeFileSystem {
 public:
  // Notes the path and byte count, then lets the fake answer. The push has no lock, so this relies
  // on one thread doing the reading.
  std::optional<FileHeader> readHeader(const std::string& path, size_t count) override {
    asked.push_back(path + " " + std::to_string(count));
    return FakeFileSystem::readHeader(path, count);
  }
  std::vector<std::string> asked;
};

// 26 is the floor for a header read. XM needs more, a title of 20 at offset 17 making 37, and so
// does MT2, 24 at offset 42 making 66. One line per file also proves that signature and title come
// from the same read.
TEST(ReadCatalogue, OlderExtensionsStillReadTheir26BytesAndLaterOnesWhatTheirTitleNeeds) {
  CountingFiles files;
  files.addFile("C:\\MODS\\A.MOD", module("MOD TITLE", 3000));
  files.addFile("C:\\MODS\\B.S3M", module("S3M TITLE", 3000));
  files.addFile("C:\\MODS\\C.XM", module("Extended Module: XM TITLE", 3000));
  files.addFile("C:\\MODS\\D.MT2", module("MT20", 3000));
  TestScreen screen;
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  MessageAreaProgress progress(screen.console);
  ASSERT_TRUE(readCatalogue(catalogue, 4, files, progress));
  EXPECT_EQ(catalogue.entry(3).songTitle, "XM TITLE" + blanks(16));
  const std::vector<std::string> expected = {"C:\\MODS\\A.MOD 26", "C:\\MODS\\B.S3M 26",
                                             "C:\\MODS\\C.XM 37", "C:\\MODS\\D.MT2 66"};
  EXPECT_EQ(files.asked, expected) << "one read of the first bytes per file";
}

// The list may not end up empty: one entry without a name, of size 0, stands in when no file is
// accepted.
TEST(ReadCatalogue, NoAcceptedFileGivesThePlaceholder) {
  Folder folder;
  folder.add("README.TXT", "text");
  ASSERT_TRUE(folder.read(1));
  ASSERT_EQ(folder.catalogue.count(), 1);
  EXPECT_EQ(folder.catalogue.entry(1).fileName, "");
  EXPECT_EQ(folder.catalogue.entry(1).songTitle, "No songs found." + blanks(9));
  EXPECT_EQ(folder.catalogue.entry(1).sizeKb, 0);
}

TEST(ReadCatalogue, AFileThatCannotBeOpenedIsListedBlankAndTheLoadGoesOn) {
  Folder folder;
  folder.add("GONE.MOD", module("LOST", 4096));
  folder.add("NEXT.MOD", module("NEXT", 4096));
  folder.files.makeUnreadable("C:\\MODS\\GONE.MOD");
  ASSERT_TRUE(folder.read(2));
  ASSERT_EQ(folder.catalogue.count(), 2);
  EXPECT_EQ(folder.catalogue.entry(1).songTitle, blanks(24));
  EXPECT_EQ(folder.catalogue.entry(1).sizeKb, 0);
  EXPECT_EQ(folder.catalogue.entry(2).songTitle, "NEXT" + blanks(20));
  EXPECT_EQ(folder.catalogue.entry(2).sizeKb, 4);
}

// Looks at the progress line each time a file is opened.
class WatchedFiles : public FakeFileSystem {
 public:
  std::optional<FileHeader> readHeader(const std::string& path, size_t count) override {
    // Runs before the bytes are fetched, so it sees the screen as it stands when the file is
    // opened. Calling an empty std::function would throw, hence the condition.
    if (onRead) onRead();
    return FakeFileSystem::readHeader(path, count);
  }
  std::function<void()> onRead;
};

TEST(ReadCatalogue, ProgressLineCountsEveryFileAgainstTheTotal) {
  WatchedFiles files;
  for (int k = 1; k <= 37; ++k) files.addFile("C:\\MODS\\S" + std::to_string(k) + ".MOD", "x");
  TestScreen screen;
  std::vector<std::string> seen;
  // The line for a file is shown before that file is read, so seen[0] must already name song 1.
  // Snapshots are 36 columns wide; a two-digit song number takes one column more, leaving 12
  // blanks instead of 13.
  files.onRead = [&] { seen.push_back(screen.text(46, 1, 36)); };
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  MessageAreaProgress progress(screen.console);
  readCatalogue(catalogue, 37, files, progress);

  ASSERT_EQ(seen.size(), 37u);
  EXPECT_EQ(seen[0], "  Reading Song 1 of 37 " + blanks(13));
  EXPECT_EQ(seen[6], "  Reading Song 7 of 37 " + blanks(13));
  EXPECT_EQ(seen[36], "  Reading Song 37 of 37 " + blanks(12));
  EXPECT_EQ(screen.console.cellAttribute(46, 3), 7);
  EXPECT_EQ(screen.console.cellAttribute(46, 15), 7);
}

// Many names, one header for all: enough to pass the entry limit quickly.
class CrowdedFiles : public FakeFileSystem {
 public:
  explicit CrowdedFiles(int names) : names_(names) {}
  std::vector<std::string> listPlainFiles(const std::string&) override {
    std::vector<std::string> names;
    for (int k = 0; k < names_; ++k) {
      const std::string number = std::to_string(k);
      names.push_back("S" + number + ".MOD");
    }
    return names;
  }
  std::optional<FileHeader> readHeader(const std::string&, size_t) override {
    return FileHeader{"SAME TITLE", 2048};
  }

 private:
  int names_;
};

// 32772 names are offered for 32767 places, and the listing stops at the first one too many. The
// message is written after the message area is cleared, so it's still there at the end. The blank
// entries assigned first have size 0, which makes the catalogue count as not yet loaded.
TEST(LoadCatalogue, MoreFilesThanEntryNumbersAreCappedAndTheUserIsTold) {
  CrowdedFiles files(kMaxCatalogueEntries + 5);
  FakeCommandRunner commands;
  TestScreen screen;
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  catalogue.entries.assign(kMaxCatalogueEntries, {});
  loadCatalogue(catalogue, ShellState{}, PlayerSettings{}, files, commands, screen.console);

  EXPECT_EQ(catalogue.count(), kMaxCatalogueEntries);
  EXPECT_EQ(catalogue.entry(kMaxCatalogueEntries).sizeKb, 2);
  EXPECT_EQ(screen.text(46, 3, 41), std::string(kCatalogueFullMessage) + blanks(3));
}

struct LoadFixture {
  FakeFileSystem files{"C:\\HOME"};
  FakeCommandRunner commands;
  TestScreen screen;
  Catalogue catalogue;
  ShellState state;
  PlayerSettings settings;

  // The two files sort differently by name and by title: A.MOD comes first by name, but B.MOD's
  // title alpha comes before beta.
  LoadFixture() {
    catalogue.currentPath = "C:\\MODS\\";
    files.addFile("C:\\MODS\\B.MOD", module("alpha", 2048));
    files.addFile("C:\\MODS\\A.MOD", module("beta", 3072));
    // The state file deletes itself, as the real interpreter would.
    commands.onCommand = [this](const std::string& line) {
      // Answers the exact removal line and nothing else, so a later fileExists tells whether the
      // load asked for the removal.
      if (line == kStateFileRemoval) files.removeFile(std::string(kStateFileName));
    };
  }
  void scanned(int count) { catalogue.entries.assign(static_cast<size_t>(count), {}); }
  void load() {
    loadCatalogue(catalogue, state, settings, files, commands, screen.console);
  }
  // The path, name and title occur nowhere in the directory, so a restored catalogue can't be
  // taken for one that was read. The title is filled up to the 24 bytes the reader insists on.
  std::string saved() {
    Catalogue other;
    other.currentPath = "C:\\SAVED\\";
    other.entries = {{"X.MOD", "saved title" + blanks(13), 9}};
    return formatStateFile(other);
  }
};

TEST(LoadCatalogue, ReadsSortsAndClearsTheMessageArea) {
  LoadFixture f;
  f.scanned(5);  // files went away since the scan: the extra entries are dropped
  f.settings.sortOrder = 0;
  f.load();
  ASSERT_EQ(f.catalogue.count(), 2);
  EXPECT_EQ(f.catalogue.entry(1).fileName, "A.MOD");
  EXPECT_EQ(f.screen.text(46, 3, 41), blanks(41));
  EXPECT_EQ(f.screen.console.cursorRow(), 46);
  EXPECT_EQ(f.screen.console.cursorColumn(), 3);

  // The first load left sizes in the entries, so without a fresh scan the second would return at
  // once and the title order would not be applied.
  f.scanned(2);
  f.settings.sortOrder = 1;
  f.load();
  EXPECT_EQ(f.catalogue.entry(1).fileName, "B.MOD");  // alpha before beta
}

// The empty log shows that this is decided before the directory is read.
TEST(LoadCatalogue, DoesNothingOnceTheLastEntryHasASize) {
  LoadFixture f;
  f.catalogue.entries = {{"KEEP.MOD", "kept" + blanks(20), 1}};
  f.load();
  EXPECT_EQ(f.catalogue.entry(1).fileName, "KEEP.MOD");
  EXPECT_TRUE(f.files.log().empty());
}

TEST(LoadCatalogue, TheStateFileDecidesWhereTheEntriesComeFrom) {
  struct Case {
    const char* name;
    bool stateFile;
    bool archiveMode;
    bool swapperDisabled;
    std::string expectedPath;
    std::string expectedFirst;
    std::vector<std::string> expectedCommands;
    bool stateFileLeft;
  };
  const std::string del(kStateFileRemoval);
  // With an archive open the state file is neither read nor removed, and no command runs. Under
  // -ns the removal runs, but the entries still come from the directory. After a swap-out even the
  // path is replaced.
  const std::vector<Case> cases = {
      {"no state file", false, false, false, "C:\\MODS\\", "A.MOD", {}, false},
      {"after a swap-out", true, false, false, "C:\\SAVED\\", "X.MOD", {del}, false},
      {"an archive is open", true, true, false, "C:\\MODS\\", "A.MOD", {}, true},
      {"stale file under -ns", true, false, true, "C:\\MODS\\", "A.MOD", {del}, false},
  };
  for (const auto& c : cases) {
    LoadFixture f;
    if (c.stateFile) f.files.addFile(std::string(kStateFileName), f.saved());
    f.catalogue.archiveMode = c.archiveMode;
    f.state.swapperDisabled = c.swapperDisabled;
    f.scanned(2);
    f.load();
    EXPECT_EQ(f.catalogue.currentPath, c.expectedPath) << c.name;
    EXPECT_EQ(f.catalogue.entry(1).fileName, c.expectedFirst) << c.name;
    EXPECT_EQ(f.commands.lines, c.expectedCommands) << c.name;
    EXPECT_EQ(f.files.fileExists(std::string(kStateFileName)), c.stateFileLeft) << c.name;
  }
}

TEST(LoadCatalogue, ABrokenStateFileIsRemovedAndTheDirectoryIsRead) {
  LoadFixture f;
  std::string broken = f.saved();
  // The last 10 bytes are CR LF, the closing quote and 7 of the title's blanks, so 17 title bytes
  // remain with no end. The failed restore leaves currentPath alone, which the directory read that
  // follows depends on.
  broken.resize(broken.size() - 10);  // ends inside the title
  f.files.addFile(std::string(kStateFileName), broken);
  f.scanned(2);
  f.load();
  EXPECT_EQ(f.catalogue.currentPath, "C:\\MODS\\");
  ASSERT_EQ(f.catalogue.count(), 2);
  EXPECT_EQ(f.catalogue.entry(2).fileName, "B.MOD");
  EXPECT_EQ(f.commands.lines, std::vector<std::string>{std::string(kStateFileRemoval)});
  EXPECT_FALSE(f.files.fileExists(std::string(kStateFileName)));
}

}  // namespace
}  // namespace zem
