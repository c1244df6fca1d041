#include "app/play_on.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

// A.MOD B.ZIP C.MOD D.MOD (under 1 KB) E.S3M F.MOD
Catalogue album() {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MODS\\";
  for (const char* name : {"A.MOD", "B.ZIP", "C.MOD", "D.MOD", "E.S3M", "F.MOD"})
    catalogue.entries.push_back({name, std::string(24, ' '), int16_t(name[0] == 'D' ? 0 : 4)});
  return catalogue;
}

std::vector<int16_t> entries(const TagList& list) {
  std::vector<int16_t> result;
  for (int position = 1; position <= list.size(); ++position) result.push_back(list.element(position));
  return result;
}

TEST(PlayOn, FromTheSelectedSongOnSkippingArchivesAndTinyFiles) {
  struct Case {
    std::vector<int16_t> tagged;
    int16_t selected;
    std::vector<int16_t> played;
  } cases[] = {
      {{}, 1, {1, 3, 5, 6}},
      {{}, 5, {5, 6}},
      {{}, 6, {6}},
      {{6, 1, 3, 5}, 1, {1, 3, 5}},  // from the selected song's tag on, in tag order
      {{6, 1, 3, 5}, 6, {6, 1, 3, 5}},
      {{6, 1, 3, 5}, 4, {5, 6}},     // not tagged: the folder from it on
      {{2, 3}, 2, {3}},              // a tagged archive is no song
  };
  const Catalogue catalogue = album();
  for (const Case& c : cases) {
    TagList tags;
    for (int16_t entry : c.tagged) tags.append(entry);
    EXPECT_EQ(entries(playOnSongs(catalogue, tags, c.selected)), c.played)
        << "selected " << c.selected << ", " << c.tagged.size() << " tags";
  }
}

}  // namespace
}  // namespace zem
