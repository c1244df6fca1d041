/*
 * Each row pairs a DOS path with an optional host path and expects the exact title.
 */
#include "app/folder_title.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

// "C:\\" has no folder names to compare, so it matches whatever the host path is. An alias above
// the last folder still brings the host path out, since the comparison covers every DOS name.
TEST(FolderTitle, TheHostPathShowsOnlyWhereTheDosPathHoldsAnAlias) {
  struct Case {
    const char* dos;
    std::optional<std::string> host;
    const char* title;
  } cases[] = {
      {"C:\\MODS\\", "/srv/mods", "C:\\MODS\\ - ZEM Shell"},
      {"C:\\MODS\\OLD\\", "/srv/Mods/old", "C:\\MODS\\OLD\\ - ZEM Shell"},  // case alone
      {"C:\\", "/srv", "C:\\ - ZEM Shell"},
      {"C:\\MODS\\MYFAVO~1\\", "/srv/mods/My Favourites",
       "C:\\MODS\\MYFAVO~1\\ (/srv/mods/My Favourites) - ZEM Shell"},
      {"C:\\MYFAVO~1\\MODS\\", "/My Favourites/mods",
       "C:\\MYFAVO~1\\MODS\\ (/My Favourites/mods) - ZEM Shell"},  // higher up
      {"C:\\MODS\\", std::nullopt, "C:\\MODS\\ - ZEM Shell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(folderTitle(c.dos, c.host), c.title);
  }
}

}  // namespace
}  // namespace zem
