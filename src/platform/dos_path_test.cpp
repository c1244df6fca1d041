/*
 * Checks the DOS path functions as pure text work, with no files or folders set up. Parsing and
 * splitting run through tables of inputs, and each failure prints its input text; normalising and
 * formatting are checked by direct calls. A failed expectation does not end its test, so one run
 * reports every row that differs.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

using Parts = std::vector<std::string>;

TEST(DosPath, ParsesDriveRootAndComponents) {
  struct Case {
    const char* text;
    std::optional<char> drive;
    bool rooted;
    Parts components;
  };
  // Drive and root vary independently here, and only the drive letter is raised to upper case:
  // "home" stays as typed.
  const Case cases[] = {
      {"C:\\MUSIC\\MODS\\", 'C', true, {"MUSIC", "MODS"}},
      {"d:\\", 'D', true, {}},
      {"C:MODS", 'C', false, {"MODS"}},
      {"C:", 'C', false, {}},
      {"\\MODS\\", std::nullopt, true, {"MODS"}},
      {"MODS\\SONG.MOD", std::nullopt, false, {"MODS", "SONG.MOD"}},
      {"/home//ann/", std::nullopt, true, {"home", "ann"}},
      {"..\\X\\.", std::nullopt, false, {"..", "X", "."}},
      {"", std::nullopt, false, {}},
  };
  for (const auto& c : cases) {
    auto path = parseDosPath(c.text);
    EXPECT_EQ(path.drive, c.drive) << c.text;
    EXPECT_EQ(path.rooted, c.rooted) << c.text;
    EXPECT_EQ(path.components, c.components) << c.text;
  }
}

TEST(DosPath, SplitsOffTheLastComponent) {
  struct Case {
    const char* text;
    const char* directory;
    const char* name;
  };
  // In each row the directory and the name joined give back the input text.
  const Case cases[] = {
      {"C:\\MODS\\*.*", "C:\\MODS\\", "*.*"},
      {"C:\\MODS\\", "C:\\MODS\\", ""},
      {"C:X", "C:", "X"},
      {"VORIREVA.$$?", "", "VORIREVA.$$?"},
      {"a/b\\c", "a/b\\", "c"},
  };
  for (const auto& c : cases) {
    auto split = splitDosPath(c.text);
    EXPECT_EQ(split.directory, c.directory) << c.text;
    EXPECT_EQ(split.name, c.name) << c.text;
  }
}

TEST(DosPath, DotsAreAppliedAndStopAtTheRoot) {
  EXPECT_EQ(normaliseDosComponents({"A", "B"}, {"..", ".", "C"}), (Parts{"A", "C"}));
  // The first ".." empties the list, the second finds nothing to remove, and "X" is then added.
  EXPECT_EQ(normaliseDosComponents({"A"}, {"..", "..", "X"}), (Parts{"X"}));
  EXPECT_EQ(formatDosPath('C', {}), "C:\\");
  EXPECT_EQ(formatDosPath('D', {"HOME", "ANN"}), "D:\\HOME\\ANN");
}

}  // namespace
}  // namespace zem
