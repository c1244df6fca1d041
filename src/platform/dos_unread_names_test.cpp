// Subfolder names told without reading their folder must be the names a reading of that
// folder gives, in this process and in the next, and the folder must stay unread.
#include "platform/dos_unread_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/alias_store.h"
#include "platform/dos_file_system.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* what;
  std::vector<const char*> folders;  // below C:\CROWD, the first one asked about
  const char* expected;              // its DOS name as a reading gives it
};

// The DOS name a fresh reading of C:\CROWD gives the host folder `host`.
std::string readName(const fs::path& root, const fs::path& store, const std::string& host) {
  DosFileSystem reader{{{'C', root}}, store};
  for (const auto& entry : reader.listDirectory("C:\\CROWD\\")) {
    if (entry.hostName == host) return entry.dosName;
  }
  return "(not listed)";
}

TEST(DosUnreadNames, SubfolderNamesAgreeWithAReadingOfTheirFolder) {
  const Case cases[] = {
      {"an 8.3 name in lower case", {"mods"}, "MODS"},
      {"an 8.3 name in upper case", {"MODS"}, "MODS"},
      {"a case variant sorts before it", {"mods", "Mods"}, "MODS~1"},
      {"the upper-case form is there", {"mods", "MODS"}, "MODS~1"},
      {"a long name needs an alias", {"my music"}, "MYMUSI~1"},
      {"a name with ~ could clash", {"MODS~1", "mods x"}, "MODS~1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir temp;
    auto store = temp.path() / "state" / "aliases.db";
    for (const char* folder : c.folders) fs::create_directories(temp.path() / "CROWD" / folder);
    temp.write("CROWD/long neighbour name.txt", "");
    auto asked = temp.path() / "CROWD" / c.folders.front();
    {
      DosFileSystem first{{{'C', temp.path()}}, store};
      EXPECT_EQ(first.dosPath(asked), std::string("C:\\CROWD\\") + c.expected);
      EXPECT_EQ(first.hostPath(std::string("C:\\CROWD\\") + c.expected), asked);
    }
    DosFileSystem next{{{'C', temp.path()}}, store};
    EXPECT_EQ(next.dosPath(asked), std::string("C:\\CROWD\\") + c.expected);
    EXPECT_EQ(readName(temp.path(), store, c.folders.front()), c.expected);
  }
}

// An 8.3 folder below a crowded one is reached both ways while the crowd gets no alias:
// its folder was never read.
TEST(DosUnreadNames, AStartBelowACrowdedFolderLeavesItUnread) {
  testing::TempDir temp;
  auto store = temp.path() / "state" / "aliases.db";
  temp.write("crowd/mods/SONG.MOD", "x");
  for (int k = 0; k < 50; ++k) temp.write("crowd/a long name " + std::to_string(k), "");
  auto crowd = temp.path() / "crowd";
  DosFileSystem dos{{{'C', temp.path()}}, store};
  EXPECT_EQ(dos.dosPath(crowd / "mods"), "C:\\CROWD\\MODS");
  EXPECT_EQ(dos.listPlainFiles("C:\\crowd\\MODS\\*.*"), std::vector<std::string>{"SONG.MOD"});
  EXPECT_TRUE(dos.directoryExists("C:\\CROWD\\MODS"));
  AliasStore kept(store);
  auto aliases = kept.read(crowd.string());
  ASSERT_TRUE(aliases);
  EXPECT_TRUE(aliases->entries.empty());
  // A reading names the crowd and keeps its aliases; the folder keeps its name.
  EXPECT_EQ(dos.listDirectory("C:\\CROWD\\").size(), 51u);
  EXPECT_EQ(kept.read(crowd.string())->entries.size(), 50u);
  EXPECT_EQ(dos.dosPath(crowd / "mods"), "C:\\CROWD\\MODS");
}

// A kept alias of a folder is its name without a reading, also once the clash that gave
// it is gone.
TEST(DosUnreadNames, AKeptAliasOutlivesTheClashThatGaveIt) {
  testing::TempDir temp;
  auto store = temp.path() / "state" / "aliases.db";
  fs::create_directories(temp.path() / "CROWD" / "mods");
  fs::create_directories(temp.path() / "CROWD" / "MODS");
  EXPECT_EQ(readName(temp.path(), store, "mods"), "MODS~1");
  fs::remove(temp.path() / "CROWD" / "MODS");
  DosFileSystem dos{{{'C', temp.path()}}, store};
  EXPECT_EQ(dos.dosPath(temp.path() / "CROWD" / "mods"), "C:\\CROWD\\MODS~1");
  EXPECT_EQ(dos.hostPath("C:\\CROWD\\MODS~1"), temp.path() / "CROWD" / "mods");
  // Its host name in any case still reaches it, as through a reading.
  EXPECT_EQ(dos.hostPath("C:\\CROWD\\MODS"), temp.path() / "CROWD" / "mods");
}

// A name told without a reading is told again from what it was while its folder is
// unchanged; a case variant that comes after it is seen at the next question, both ways.
TEST(DosUnreadNames, ANameToldBeforeFollowsALaterChangeOfItsFolder) {
  testing::TempDir temp;
  auto store = temp.path() / "state" / "aliases.db";
  auto crowd = temp.path() / "CROWD";
  fs::create_directories(crowd / "mods");
  // Long settled, so what is told may be kept.
  const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, crowd.c_str(), past, 0), 0);
  DosFileSystem dos{{{'C', temp.path()}}, store};
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(dos.dosPath(crowd / "mods"), "C:\\CROWD\\MODS");
    EXPECT_EQ(dos.hostPath("C:\\CROWD\\MODS"), crowd / "mods");
  }
  fs::create_directories(crowd / "Mods");
  EXPECT_EQ(dos.dosPath(crowd / "mods"), "C:\\CROWD\\MODS~1");
  EXPECT_EQ(dos.hostPath("C:\\CROWD\\MODS~1"), crowd / "mods");
  EXPECT_EQ(readName(temp.path(), store, "mods"), "MODS~1");
}

}  // namespace
}  // namespace zem
