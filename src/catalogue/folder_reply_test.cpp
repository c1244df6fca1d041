#include "catalogue/folder_reply.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"

namespace zem {
namespace {

using testing::FakeFileSystem;

// C:\TREE holds MANY, MAX, MAXI and EMPTY; C:\TREE\EMPTY nothing; ~/TREE/ is C:\TREE on
// the host side, where MAXI is "Maxi Hits" and the others keep their names.
FakeFileSystem tree() {
  FakeFileSystem files;
  for (const char* folder : {"MANY", "MAX", "MAXI", "EMPTY"})
    files.createDirectory(std::string("C:\\TREE\\") + folder);
  files.addFile("C:\\TREE\\MAZE.MOD", "x");  // a file is no folder to complete
  files.addHostFolder("~/TREE/", "C:\\TREE");
  return files;
}

// Each Tab's reply, from the text typed before the first.
TEST(FolderReply, TabCompletesTheCommonBeginningThenGoesRoundTheNames) {
  struct Case {
    const char* typed;
    std::vector<std::string> afterEachTab;
  } cases[] = {
      {"C:\\TREE\\E", {"C:\\TREE\\EMPTY\\"}},
      {"c:\\tree\\e", {"c:\\tree\\EMPTY\\"}},
      {"C:\\TREE\\M", {"C:\\TREE\\MA", "C:\\TREE\\MANY", "C:\\TREE\\MAX", "C:\\TREE\\MAXI",
                       "C:\\TREE\\MANY"}},
      {"C:\\TREE\\MAX", {"C:\\TREE\\MAX", "C:\\TREE\\MAXI", "C:\\TREE\\MAX"}},
      {"C:\\TREE\\Q", {"C:\\TREE\\Q"}},             // nothing begins so: unchanged
      {"C:\\TREE\\EMPTY\\", {"C:\\TREE\\EMPTY\\"}},  // no folders in it
      {"\\TR", {"\\TREE\\"}},                        // from the root of the drive
      {"TR", {"TREE\\"}},
      {"C:", {"C:\\TREE\\"}},
      {"~/TREE/E", {"~/TREE/EMPTY/"}},
      {"~/TREE/MAXI", {"~/TREE/MAXI/"}},
      {"~/NOWHERE/E", {"~/NOWHERE/E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FakeFileSystem files = tree();
    const std::vector<std::string> recent;
    FolderReplyKeys keys(files, recent);
    std::string reply = c.typed;
    for (const std::string& expected : c.afterEachTab) {
      if (auto replaced = keys.onKey(keys::Tab, reply)) reply = *replaced;
      EXPECT_EQ(reply, expected);
    }
  }
}

// A typed letter after going round starts over from the new text.
TEST(FolderReply, TypingAfterATabCompletesTheNewText) {
  FakeFileSystem files = tree();
  const std::vector<std::string> recent;
  FolderReplyKeys keys(files, recent);
  std::string reply = *keys.onKey(keys::Tab, "C:\\TREE\\M");
  reply = *keys.onKey(keys::Tab, reply);  // MANY
  reply = "C:\\TREE\\MAX";                // the user types on
  EXPECT_EQ(keys.onKey(keys::Tab, reply), "C:\\TREE\\MAX");
  EXPECT_EQ(keys.onKey(keys::Tab, "C:\\TREE\\MAX"), "C:\\TREE\\MAXI");
}

TEST(FolderReply, UpAndDownInAnEmptyReplyBringBackTheFoldersShown) {
  FakeFileSystem files = tree();
  const std::vector<std::string> recent = {"C:\\B\\", "C:\\A\\"};
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string reply;  // after the keys, from an empty reply
  } cases[] = {
      {"Up", {keys::Up}, "C:\\B\\"},
      {"Up Up", {keys::Up, keys::Up}, "C:\\A\\"},
      {"Up past the oldest stays", {keys::Up, keys::Up, keys::Up}, "C:\\A\\"},
      {"Up Up Down", {keys::Up, keys::Up, keys::Down}, "C:\\B\\"},
      {"Down past the newest empties", {keys::Up, keys::Down}, ""},
      {"Down alone", {keys::Down}, ""},
      {"Up then Tab completes in it", {keys::Up, keys::Tab}, "C:\\B\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FolderReplyKeys keys(files, recent);
    std::string reply;
    for (Key key : c.keys)
      if (auto replaced = keys.onKey(key, reply)) reply = *replaced;
    EXPECT_EQ(reply, c.reply);
  }
  FolderReplyKeys keys(files, recent);
  EXPECT_EQ(keys.onKey(keys::Up, "C:\\TYPED"), std::nullopt);  // only from an empty reply
  const std::vector<std::string> none;
  FolderReplyKeys empty(files, none);
  EXPECT_EQ(empty.onKey(keys::Up, ""), "");
}

}  // namespace
}  // namespace zem
