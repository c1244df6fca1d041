/*
 * Checks the folder picker at two levels: the listing made for one folder, read directly, and the
 * whole box, driven by a scripted list of keys on a test screen. Both work on the same made-up
 * tree, which tree() builds afresh on each call. The key test looks at the folder returned; the
 * screen tests read the cells while the box is open and after it has closed.
 */
#include "ui/folder_picker.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::FakeFileSystem;
using testing::TestScreen;

std::vector<std::string> names(const PickerListing& listing) {
  std::vector<std::string> out;
  for (const FolderName& entry : listing.entries) out.push_back(entry.dosName);
  return out;
}

// C:\TREE holds MANY (2,000 folders, D0001 to D2000, made in reverse), EMPTY, LOCKED
// (unreadable, one folder inside) and a file; a root lists no "..".
FakeFileSystem tree() {
  FakeFileSystem files;
  // Made in reverse so that a listing which merely kept the order of creation would fail. Four
  // digits make the order by name and by number agree, so entry k is the folder numbered k, with
  // ".." as entry 0.
  for (int k = 2000; k >= 1; --k) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\TREE\\MANY\\D%04d", k);
    files.createDirectory(name);
  }
  files.createDirectory("C:\\TREE\\EMPTY");
  // IN gives the unreadable folder something to hide: its listing must show ".." alone although a
  // subfolder exists.
  files.createDirectory("C:\\TREE\\LOCKED\\IN");
  files.makeUnreadable("C:\\TREE\\LOCKED\\");
  files.addFile("C:\\TREE\\SONG.MOD", "x");
  return files;
}

TEST(FolderPicker, ListsDotDotFirstThenTheFoldersByName) {
  FakeFileSystem files = tree();
  EXPECT_EQ(names(listForPicker(files, "C:\\TREE\\")),
            (std::vector<std::string>{"..", "EMPTY", "LOCKED", "MANY"}));
  EXPECT_EQ(names(listForPicker(files, "C:\\")), (std::vector<std::string>{"TREE"}));
  // An empty folder and an unreadable one list the same single entry; `readable` is what tells
  // them apart.
  PickerListing empty = listForPicker(files, "C:\\TREE\\EMPTY\\");
  EXPECT_EQ(names(empty), (std::vector<std::string>{".."}));
  EXPECT_TRUE(empty.readable);
  PickerListing locked = listForPicker(files, "C:\\TREE\\LOCKED\\");
  EXPECT_EQ(names(locked), (std::vector<std::string>{".."}));
  EXPECT_FALSE(locked.readable);
  PickerListing many = listForPicker(files, "C:\\TREE\\MANY\\");
  // The 2,000 folders and "..". ASSERT, because the lines below index up to 2000 and must not run
  // on a shorter list.
  ASSERT_EQ(many.entries.size(), 2001u);
  EXPECT_EQ(many.entries[1].dosName, "D0001");
  EXPECT_EQ(many.entries[2000].dosName, "D2000");
}

TEST(FolderPicker, KeysMoveTheBarAndEnterChoosesTheFolderUnderIt) {
  using namespace keys;
  const Key d = Key::plain('d'), e = Key::plain('E'), l = Key::plain('l'), z = Key::plain('z');
  // Letters typed in a row add up to a prefix: d 1 9 9 9 passes D0001, D1000, D1900 and D1990 to
  // reach D1999. A repeated letter goes to the next match instead, so d d d ends on D0003. Another
  // key drops the prefix: d 1 Down stands on D1001 and the 1 after it matches nothing, whereas D11
  // would have led to D1100. PgDn moves 38 entries, from ".." at 0 to D0038.
  struct Case {
    const char* name;
    const char* start;
    std::vector<Key> keys;
    std::optional<std::string> chosen;
  } cases[] = {
      {"Enter on ..", "C:\\TREE\\MANY\\", {Enter}, "C:\\TREE\\"},
      {"Down", "C:\\TREE\\MANY\\", {Down, Down, Enter}, "C:\\TREE\\MANY\\D0002\\"},
      {"End", "C:\\TREE\\MANY\\", {End, Enter}, "C:\\TREE\\MANY\\D2000\\"},
      {"Down at the end stays", "C:\\TREE\\MANY\\", {End, Down, Enter}, "C:\\TREE\\MANY\\D2000\\"},
      {"PgDn by the rows shown", "C:\\TREE\\MANY\\", {PgDn, Enter}, "C:\\TREE\\MANY\\D0038\\"},
      {"PgUp at the top", "C:\\TREE\\MANY\\", {Down, PgUp, Enter}, "C:\\TREE\\"},
      {"Home", "C:\\TREE\\MANY\\", {End, Home, Enter}, "C:\\TREE\\"},
      {"a letter", "C:\\TREE\\", {l, Enter}, "C:\\TREE\\LOCKED\\"},
      {"the letter again", "C:\\TREE\\MANY\\", {d, d, d, Enter}, "C:\\TREE\\MANY\\D0003\\"},
      {"letters in a row", "C:\\TREE\\MANY\\",
       {d, Key::plain('1'), Key::plain('9'), Key::plain('9'), Key::plain('9'), Enter},
       "C:\\TREE\\MANY\\D1999\\"},
      {"a key between starts over", "C:\\TREE\\MANY\\",
       {d, Key::plain('1'), Down, Key::plain('1'), Enter}, "C:\\TREE\\MANY\\D1001\\"},
      {"a letter goes round", "C:\\TREE\\", {End, e, Enter}, "C:\\TREE\\EMPTY\\"},
      {"a letter no folder starts with", "C:\\TREE\\", {Down, z, Enter}, "C:\\TREE\\EMPTY\\"},
      {"Backspace, bar on the folder left", "C:\\TREE\\MANY\\", {Backspace, Enter}, "C:\\TREE\\MANY\\"},
      {"Backspace at the root", "C:\\", {Backspace, Enter}, "C:\\TREE\\"},
      {"unreadable: .. still works", "C:\\TREE\\LOCKED\\", {Down, Enter}, "C:\\TREE\\"},
      {"Esc", "C:\\TREE\\", {Down, Esc}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem files = tree();
    TestScreen screen(c.keys);
    EXPECT_EQ(runFolderPicker(screen.console, files, c.start), c.chosen);
  }
}

// What the box shows: the path, the names, the notes for a folder without folders or
// one that cannot be read, a long path cut at its start, and the bar scrolled into view.
TEST(FolderPicker, BoxShowsPathNotesAndScrolls) {
  FakeFileSystem files = tree();
  // 49 characters, too many for the 44 cells of the path line. One cell goes to the mark \xAE and
  // 43 to the end of the path, so the first six, C:\DEE, are lost.
  const std::string deep = "C:\\DEEP\\" + std::string(40, 'X') + "\\";
  files.createDirectory(deep + "IN");
  struct Case {
    std::string start;
    std::vector<Key> keys;  // the box is read at the last key
    // The path is in row 4 and the entries are in rows 6 to 43. After End, D2000 is in row 43 and
    // D1963, 37 entries earlier, in row 6.
    int row;
    std::string text;  // from column 3
  } cases[] = {
      {"C:\\TREE\\", {keys::Esc}, 4, "C:\\TREE\\ "},
      {"C:\\TREE\\", {keys::Esc}, 6, ".. "},
      {"C:\\TREE\\", {keys::Esc}, 9, "MANY "},
      {"C:\\TREE\\EMPTY\\", {keys::Esc}, 7, "(no folders in it)"},
      {"C:\\TREE\\LOCKED\\", {keys::Esc}, 7, "(this folder cannot be read)"},
      {deep, {keys::Esc}, 4, "\xAE" + deep.substr(deep.size() - 43)},
      {"C:\\TREE\\MANY\\", {keys::End, keys::Esc}, 43, "D2000 "},
      {"C:\\TREE\\MANY\\", {keys::End, keys::Esc}, 6, "D1963 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " row " + std::to_string(c.row));
    TestScreen screen(c.keys);
    size_t waits = 0;
    std::string seen;
    screen.backend->onWait = [&] {
      // At the last wait the earlier keys have taken effect and Esc has not yet closed the box.
      // With too few waits `seen` stays empty and the comparison fails.
      if (++waits == c.keys.size()) seen = screen.text(c.row, 3, static_cast<int>(c.text.size()));
    };
    runFolderPicker(screen.console, files, c.start);
    EXPECT_EQ(seen, c.text);
  }
}

// Everything under the box comes back cell for cell.
TEST(FolderPicker, ClosingPutsBackWhatTheBoxCovered) {
  FakeFileSystem files = tree();
  TestScreen screen({keys::End, keys::Esc});
  // Letter and colours together do not repeat within the 50 rows: rows 1 and 27 both hold B, but
  // in foreground 1 and 11. A row put back in the wrong place therefore shows.
  for (int row = 1; row <= 50; ++row) {
    screen.console.setColours(row % 16, row % 8);
    screen.console.moveTo(row, 1);
    screen.console.write(std::string(80, static_cast<char>('A' + row % 26)));
  }
  const ScreenGrid before = screen.console.grid();
  runFolderPicker(screen.console, files, "C:\\TREE\\MANY\\");
  for (int row = 1; row <= 50; ++row)
    for (int column = 1; column <= 80; ++column) {
      // ASSERT stops at the first wrong cell instead of reporting thousands.
      ASSERT_EQ(screen.console.cellCharacter(row, column), before.at(row, column).character);
      ASSERT_EQ(screen.console.cellAttribute(row, column), before.at(row, column).attribute);
    }
}

}  // namespace
}  // namespace zem
