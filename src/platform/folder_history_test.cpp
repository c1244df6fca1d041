/*
 * Checks that the history keeps folders newest first, without repeats and capped at twenty. The
 * first test adds folders, then builds a second history from the same file to compare. The other
 * passes an empty path, so only memory is involved.
 */
#include "platform/folder_history.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace zem {
namespace {

TEST(FolderHistory, NewestFirstWithoutRepeatsAtMostTwentyKeptAcrossRuns) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "state" / "vorireva" / "folders.txt";
  {
    FolderHistory history(file);
    EXPECT_TRUE(history.folders().empty());
    for (int k = 1; k <= 22; ++k) history.add("C:\\F" + std::to_string(k) + "\\");
    // F22 down to F3 already fill the list, so F10 moves to the front without pushing F3 out.
    history.add("C:\\F10\\");
    ASSERT_EQ(history.folders().size(), 20u);
    EXPECT_EQ(history.folders()[0], "C:\\F10\\");
    EXPECT_EQ(history.folders()[1], "C:\\F22\\");
    EXPECT_EQ(history.folders()[19], "C:\\F3\\");  // F1 and F2 dropped
  }
  FolderHistory again(file);
  ASSERT_EQ(again.folders().size(), 20u);
  EXPECT_EQ(again.folders()[0], "C:\\F10\\");
  EXPECT_EQ(again.folders()[19], "C:\\F3\\");
  EXPECT_EQ(dir.read("state/vorireva/folders.txt").substr(0, 18), "C:\\F10\\\r\nC:\\F22\\\r\n");
}

TEST(FolderHistory, WithoutAFileItLastsTheRun) {
  FolderHistory history({});
  history.add("C:\\A\\");
  history.add("C:\\B\\");
  EXPECT_EQ(history.folders(), (std::vector<std::string>{"C:\\B\\", "C:\\A\\"}));
}

}  // namespace
}  // namespace zem
