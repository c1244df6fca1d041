#include "platform/dos_directory_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace zem {
namespace {

using KeptNames = std::map<std::string, std::string>;  // host name -> DOS name

// A later process reads the names its store keeps from the store's row rather than from
// the folder: files added since, of long and of 8.3 names, sort in among those, so the
// folder's names must still come out in host-name order, each kept alias with its file,
// each DOS name found again.
TEST(DosDirectoryCache, NamesKeptInTheStoreAndNewOnesSortTogetherInHostOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> first;  // named by the first process
    std::vector<std::string> added;  // then added, named by the second
  };
  const std::vector<Case> cases = {
      {"new names before, between and after the kept ones",
       {"b long song.mod", "d long song.mod", "f long song.mod", "C.MOD"},
       {"a long song.mod", "c long song.mod", "e long song.mod", "g long song.mod", "A.MOD"}},
      {"only new names below the kept ones", {"x long song.mod", "y long song.mod"},
       {"a long song.mod", "b long song.mod", "c long song.mod"}},
      {"nothing new", {"m long song.mod", "n long song.mod"}, {}},
  };
  for (const Case& c : cases) {
    testing::TempDir music;
    testing::TempDir state;
    const auto store = state.path() / "aliases.db";
    for (const auto& name : c.first) music.write(name, name);
    KeptNames kept;
    {
      DosDirectoryCache first(store);
      auto folder = first.folder(music.path().string(), DosDirectoryCache::Use::Listing);
      ASSERT_TRUE(folder) << c.what;
      for (size_t i = 0; i < folder->names.size(); ++i) {
        auto entry = folder->names.at(i);
        kept[std::string(entry.hostName)] = std::string(entry.dosName);
      }
    }
    for (const auto& name : c.added) music.write(name, name);
    // Older than a racy moment, so that the second process names the reading it made.
    std::filesystem::last_write_time(music.path(), std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::seconds(10));

    DosDirectoryCache second(store);
    auto folder = second.folder(music.path().string(), DosDirectoryCache::Use::Listing);
    ASSERT_TRUE(folder) << c.what;
    ASSERT_EQ(folder->names.size(), c.first.size() + c.added.size()) << c.what;
    std::set<std::string> dosNames;
    for (size_t i = 0; i < folder->names.size(); ++i) {
      auto entry = folder->names.at(i);
      const std::string host(entry.hostName);
      if (i > 0) {
        EXPECT_LT(folder->names.at(i - 1).hostName, entry.hostName) << c.what;
      }
      if (kept.count(host)) {
        EXPECT_EQ(entry.dosName, kept[host]) << c.what << ": " << host;
      }
      EXPECT_TRUE(dosNames.insert(std::string(entry.dosName)).second) << c.what << ": " << host;
      auto found = folder->names.find(std::string(entry.dosName));
      ASSERT_TRUE(found) << c.what << ": " << host;
      EXPECT_EQ(found->hostName, host) << c.what;
      EXPECT_EQ(found->hostName.data()[found->hostName.size()], '\0') << c.what << ": " << host;
    }
  }
}

}  // namespace
}  // namespace zem
