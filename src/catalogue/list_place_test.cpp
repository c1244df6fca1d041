/*
 * Checks the list place on catalogues built in memory: first taking a place and restoring it into
 * changed listings, then moving the bar to a song, then the text of the place file and the reading
 * of the last song. A fresh ShellState, with the bar on entry 1 at row 1, shows whether a call
 * left the bar alone.
 */
#include "catalogue/list_place.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"

namespace zem {
namespace {

Catalogue folderOf(const char* path, std::initializer_list<const char*> names) {
  Catalogue catalogue;
  catalogue.currentPath = path;
  for (const char* name : names) catalogue.entries.push_back({name, std::string(24, ' '), 4});
  return catalogue;
}

std::vector<std::string> taggedNames(const Catalogue& catalogue, const TagList& tags) {
  std::vector<std::string> names;
  for (int position = 1; position <= tags.size(); ++position)
    names.push_back(catalogue.entry(tags.element(position)).fileName.str());
  return names;
}

// The folder read again with a file added in front and a tagged one gone: the bar and the
// remaining tags find their files by name, in their order; another folder keeps its own.
TEST(ListPlace, ComesBackOnTheSameFilesWhereverTheyStandNow) {
  Catalogue before = folderOf("C:\\MODS\\", {"A.MOD", "B.MOD", "C.MOD", "D.MOD", "E.MOD"});
  ShellState state;
  state.selectedIndex = 4;
  state.selectedRow = 3;
  TagList tags;
  // The order of toggling is the tag order, so the place holds E.MOD, B.MOD, C.MOD, which differs
  // from the order of the list.
  for (int16_t entry : {5, 2, 3}) tags.toggleTag(entry);
  ListPlace place = takePlace(before, state, tags);

  // B.MOD moves from entry 2 to 3 and C.MOD is gone. The new first file and the lost one cancel
  // out for D.MOD, which is entry 4 in both listings.
  Catalogue after = folderOf("C:\\MODS\\", {"0.MOD", "A.MOD", "B.MOD", "D.MOD", "E.MOD"});
  ShellState restored;
  TagList retagged;
  restorePlace(place, after, restored, retagged);
  EXPECT_EQ(restored.selectedIndex, 4);  // D.MOD
  EXPECT_EQ(restored.selectedRow, 3);
  // E.MOD still comes before B.MOD although it stands after it in the list.
  EXPECT_EQ(taggedNames(after, retagged), (std::vector<std::string>{"E.MOD", "B.MOD"}));

  Catalogue other = folderOf("C:\\OTHER\\", {"A.MOD", "D.MOD"});
  ShellState untouched;
  TagList none;
  restorePlace(place, other, untouched, none);
  EXPECT_EQ(untouched.selectedIndex, 1);
  EXPECT_TRUE(none.empty());

  // A row that no longer fits above the entry is lowered to it.
  ShellState low;
  // The folder in lower case still counts as the same one. D.MOD is now entry 1, so the kept row 3
  // is lowered to 1.
  Catalogue shorter = folderOf("c:\\mods\\", {"D.MOD"});
  restorePlace(place, shorter, low, none);
  EXPECT_EQ(low.selectedIndex, 1);
  EXPECT_EQ(low.selectedRow, 1);
}

TEST(ListPlace, TheSongThePlayerEndedOnTakesTheBar) {
  Catalogue catalogue = folderOf("C:\\MODS\\", {"A.MOD", "B.MOD", "C.MOD"});
  struct Case {
    const char* song;
    int16_t index, row;
  } cases[] = {
      {"C:\\MODS\\C.MOD", 3, 3},  // two further down: two rows lower
      {"c:\\mods\\c.mod", 3, 3},
      {"C:\\MODS\\X.MOD", 1, 1},  // gone
      {"C:\\OTHER\\C.MOD", 1, 1},
      {"C.MOD", 1, 1},
  };
  // Each case starts from a new state, since selectSong works out the row from the bar's current
  // position. The last song has no backslash and so names no folder to compare.
  for (const Case& c : cases) {
    ShellState state;
    selectSong(c.song, catalogue, state);
    EXPECT_EQ(state.selectedIndex, c.index) << c.song;
    EXPECT_EQ(state.selectedRow, c.row) << c.song;
  }
}

TEST(ListPlace, FileRoundTripAndDamagedFiles) {
  ListPlace place{"C:\\MY MODS\\", "B.MOD", 17, {"C.MOD", "A.MOD"}};
  std::string bytes = formatPlaceFile(place);
  EXPECT_EQ(bytes, "C:\\MY MODS\\\r\nB.MOD\r\n17\r\nC.MOD\r\nA.MOD\r\n");
  auto read = parsePlaceFile(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->folder, place.folder);
  EXPECT_EQ(read->selectedName, "B.MOD");
  EXPECT_EQ(read->selectedRow, 17);
  EXPECT_EQ(read->taggedNames, place.taggedNames);
  // In turn: an empty file, a folder without its closing backslash, a missing row line, a row that
  // is no number, and one too large for int16_t.
  for (const char* damaged : {"", "C:\\MODS\r\nB.MOD\r\n1\r\n", "C:\\MODS\\\r\nB.MOD\r\n",
                              "C:\\MODS\\\r\nB.MOD\r\nx\r\n", "C:\\MODS\\\r\nB.MOD\r\n99999\r\n"})
    EXPECT_FALSE(parsePlaceFile(damaged)) << damaged;

  testing::FakeFileSystem files;
  files.addFile("VORIREVA.$$4", "C:\\MODS\\B.MOD\r\n");
  // The CR LF is stripped, leaving the bare path.
  EXPECT_EQ(readLastSong(files), "C:\\MODS\\B.MOD");
  forgetLastSong(files);
  EXPECT_FALSE(readLastSong(files));
}

}  // namespace
}  // namespace zem
