/*
 * Checks the state file's text form from both ends: bytes spelled out by hand pin what
 * formatStateFile gives, and parseStateFile is fed that output, variants of it, damaged files and
 * a file cut at each byte. The last tests send a catalogue through restoreFromStateFile on a fake
 * file system, command runner and screen. Titles are built with padded because the reader refuses
 * one that isn't 24 bytes long.
 */
#include "catalogue/state_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::FakeCommandRunner;
using testing::FakeFileSystem;
using testing::TestScreen;

// Cuts as well as pads: resize leaves exactly 24 bytes whatever comes in.
std::string padded(std::string title) {
  title.resize(24, ' ');
  return title;
}

Catalogue placeholderCatalogue() {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MUSIC\\MODS\\";
  catalogue.entries = {{"", padded("No songs found."), 0}};
  return catalogue;
}

// The ASSERT on the count returns from this helper, so the loop can't ask for an entry the shorter
// catalogue lacks. Entries are numbered from 1.
void expectSame(const Catalogue& actual, const Catalogue& expected, const std::string& what) {
  EXPECT_EQ(actual.currentPath, expected.currentPath) << what;
  EXPECT_EQ(actual.archiveMode, expected.archiveMode) << what;
  ASSERT_EQ(actual.count(), expected.count()) << what;
  for (int k = 1; k <= expected.count(); ++k) {
    EXPECT_EQ(actual.entry(k).fileName, expected.entry(k).fileName) << what << " #" << k;
    EXPECT_EQ(actual.entry(k).songTitle, expected.entry(k).songTitle) << what << " #" << k;
    EXPECT_EQ(actual.entry(k).sizeKb, expected.entry(k).sizeKb) << what << " #" << k;
  }
}

// A number has a blank in the sign's place and another behind it, so 0 becomes " 0 ". The third
// line is the reserved one; the fourth is empty because the placeholder has no file name.
TEST(StateFile, ThePlaceholderWritesSixLinesInTheExactForms) {
  EXPECT_EQ(formatStateFile(placeholderCatalogue()),
            "C:\\MUSIC\\MODS\\\r\n"
            " 0 \r\n"
            "\r\n"
            "\r\n"
            " 0 \r\n"
            "\"No songs found.         \"\r\n");
}

// A set flag is -1, and a minus sign takes the place of the leading blank: "-25536 " but " 1 ".
TEST(StateFile, ArchiveModeAndNegativeSizesUseThePrintForm) {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\$ARC\\";
  catalogue.archiveMode = true;
  catalogue.entries = {{"BIG.MOD", padded("big"), -25536}, {"S.MOD", padded("s"), 1}};
  EXPECT_EQ(formatStateFile(catalogue),
            "C:\\MODS\\$ARC\\\r\n-1 \r\n\r\n"
            "BIG.MOD\r\n-25536 \r\n\"big                     \"\r\n"
            "S.MOD\r\n 1 \r\n\"s                       \"\r\n");
}

TEST(StateFile, EveryCatalogueReadsBackUnchanged) {
  Catalogue archive;
  archive.currentPath = "C:\\MODS\\$ARC\\";
  archive.archiveMode = true;
  archive.entries = {{"A.MOD", padded("in the archive"), 12}};

  // Commas, line ends and leading blanks inside the quotes must not split or trim a title, so the
  // reader can't simply go line by line: CRLF.MOD's title spans two lines.
  Catalogue awkward;
  awkward.currentPath = "D:\\SONGS,OLD\\";  // a typed path may hold a comma
  awkward.entries = {
      {"COMMA.MOD", padded("one, two, three"), 1},
      {"CR.MOD", padded("before\rafter"), 2},
      {"LF.MOD", padded("before\nafter"), 3},
      {"CRLF.MOD", padded("line\r\nline"), 4},
      {"LEAD.MOD", padded("   leading blanks"), 5},
      {"ENDS.MOD", padded("ends in a line end\r\n"), 6},
      {"BIG.MOD", padded("wrapped size"), -1},
      {"LOW.MOD", padded(std::string("\x01\x1a\xdb\xfe", 4)), 7},
      {"TINY.MOD", std::string(24, ' '), 0},
  };

  Catalogue sorted;
  sorted.currentPath = "\\MODS\\";
  for (int k = 0; k < 50; ++k) {
    const std::string number = std::to_string(k);
    sorted.entries.push_back({"S" + number + ".MOD", padded("T"), int16_t(k)});
  }

  const std::vector<std::pair<std::string, Catalogue>> cases = {
      {"placeholder", placeholderCatalogue()},
      {"archive", archive},
      {"awkward titles", awkward},
      {"many", sorted},
  };
  for (const auto& [what, catalogue] : cases) {
    auto read = parseStateFile(formatStateFile(catalogue));
    ASSERT_TRUE(read.has_value()) << what;
    expectSame(*read, catalogue, what);
  }
}

// The apostrophe takes one byte like the quote it replaces, so the title keeps its 24. The second
// entry shows that the reader is still in step afterwards.
TEST(StateFile, ADoubleQuoteInATitleIsWrittenAsAnApostrophe) {
  Catalogue catalogue = placeholderCatalogue();
  catalogue.entries = {{"Q.MOD", padded("say \"hi\""), 3}, {"N.MOD", padded("next"), 4}};
  std::string text = formatStateFile(catalogue);
  EXPECT_NE(text.find("\"say 'hi'                \"\r\n"), std::string::npos);
  auto read = parseStateFile(text);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->count(), 2);
  EXPECT_EQ(read->entry(1).songTitle, padded("say 'hi'"));
  EXPECT_EQ(read->entry(2).songTitle, padded("next"));
}

// A lone LF or CR ends a line as CR LF does, and the last line needs no end. Blanks outside the
// quotes are dropped; those inside belong to the title.
TEST(StateFile, ReaderAcceptsOtherLineEndsAndBlanksAroundItems) {
  auto read = parseStateFile("C:\\M\\\n  -1   \n\nA.MOD\r  12  \n  \"" + padded("t") + "\"  ");
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->archiveMode);
  ASSERT_EQ(read->count(), 1);
  EXPECT_EQ(read->entry(1).sizeKb, 12);
}

TEST(StateFile, BrokenFilesGiveNothing) {
  // Both pieces are well formed, so a case built on them fails for the defect it names.
  const std::string title = "\"" + padded("t") + "\"\r\n";
  const std::string head = "C:\\M\\\r\n 0 \r\n\r\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty file", ""},
      {"no entry", head},
      {"path without backslash", "C:\\M\r\n 0 \r\n\r\nA.MOD\r\n 1 \r\n" + title},
      {"archive flag not a number", "C:\\M\\\r\nyes\r\n\r\nA.MOD\r\n 1 \r\n" + title},
      {"archive flag neither -1 nor 0", "C:\\M\\\r\n 1 \r\n\r\nA.MOD\r\n 1 \r\n" + title},
      {"size not a number", head + "A.MOD\r\nabc\r\n" + title},
      {"size followed by text", head + "A.MOD\r\n 1 x\r\n" + title},
      {"size beyond 16 bits", head + "A.MOD\r\n 32768 \r\n" + title},
      {"size far beyond 16 bits", head + "A.MOD\r\n 99999999999 \r\n" + title},
      {"minus sign alone", head + "A.MOD\r\n- \r\n" + title},
      {"title without quotes", head + "A.MOD\r\n 1 \r\n" + padded("t") + "\r\n"},
      {"title not closed", head + "A.MOD\r\n 1 \r\n\"" + padded("t") + "\r\n"},
      {"title too short", head + "A.MOD\r\n 1 \r\n\"short\"\r\n"},
      {"text after the title", head + "A.MOD\r\n 1 \r\n\"" + padded("t") + "\"x\r\n"},
      {"trailing empty line", head + "A.MOD\r\n 1 \r\n" + title + "\r\n"},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_FALSE(parseStateFile(text).has_value()) << what;
  }
  // The lower end of the range is accepted: -32768 fits in 16 bits, where 32768 above doesn't.
  EXPECT_EQ(parseStateFile(head + "A.MOD\r\n-32768 \r\n" + title)->entry(1).sizeKb, -32768);
}

TEST(StateFile, AFileCutAnywhereGivesNothingOrOnlyWholeEntries) {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  catalogue.entries = {{"ONE.MOD", padded("first, title"), 10},
                       {"TWO.MOD", padded("second\r\n"), 20},
                       {"THREE.MOD", padded("third"), -3}};
  const std::string text = formatStateFile(catalogue);
  // A cut after " 1" of the size line " 10 " leaves TWO-less text and an entry without its title,
  // which must not come back as an entry of size 1. A cut right after ONE.MOD's closing quote
  // leaves one whole entry. Whatever is returned must equal that many leading entries of the
  // original.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    auto read = parseStateFile(text.substr(0, cut));
    if (!read) continue;
    ASSERT_GE(read->count(), 1) << "cut at " << cut;
    Catalogue prefix = catalogue;
    prefix.entries.resize(static_cast<size_t>(read->count()));
    expectSame(*read, prefix, "cut at " + std::to_string(cut));
  }
}

struct RestoreFixture {
  FakeFileSystem files{"C:\\HOME"};
  FakeCommandRunner commands;
  TestScreen screen;
  Catalogue catalogue;

  RestoreFixture() {
    catalogue.currentPath = "C:\\START\\";
    catalogue.entries.assign(3, {});
  }
  bool restore() { return restoreFromStateFile(catalogue, files, commands, screen.console); }
};

TEST(RestoreFromStateFile, ReplacesTheCatalogueAndRemovesTheFile) {
  RestoreFixture f;
  Catalogue saved;
  saved.currentPath = "C:\\MODS\\$ARC\\";
  saved.archiveMode = true;
  saved.entries = {{"A.MOD", padded("a"), 4}, {"B.MOD", padded("b"), 5}};
  ASSERT_TRUE(writeStateFile(saved, f.files));
  // The bare file name lands in the fake's current directory, C:\HOME, and not in the catalogue's
  // path.
  EXPECT_EQ(f.files.log().back(), "write C:\\HOME\\VORIREVA.$$2");

  // Foreground 15 on background 0 is attribute 15, looked for at column 3, where the text begins
  // after two blanks.
  f.screen.console.setColours(15, 0);
  ASSERT_TRUE(f.restore());
  expectSame(f.catalogue, saved, "restored");
  EXPECT_EQ(f.screen.text(46, 1, 20), "  Swapping in...    ");
  EXPECT_EQ(f.screen.console.cellAttribute(46, 3), 15);
  EXPECT_EQ(f.commands.lines, std::vector<std::string>{"DEL VORIREVA.$$?"});
}

TEST(RestoreFromStateFile, ABrokenFileLeavesTheCatalogueAsItWasAndIsRemoved) {
  RestoreFixture f;
  // The bytes stop after the size, so the one entry has no title. The removal is still expected,
  // as a file left behind would be met again by the next load.
  f.files.addFile("VORIREVA.$$2", "C:\\MODS\\\r\n 0 \r\n\r\nA.MOD\r\n 4");
  EXPECT_FALSE(f.restore());
  EXPECT_EQ(f.catalogue.currentPath, "C:\\START\\");
  EXPECT_EQ(f.catalogue.count(), 3);
  EXPECT_EQ(f.commands.lines, std::vector<std::string>{"DEL VORIREVA.$$?"});
}

}  // namespace
}  // namespace zem
