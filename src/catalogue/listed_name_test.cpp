#include "catalogue/listed_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/sort.h"

namespace zem {
namespace {

// A rename may give an entry a name longer than any DOS name; it is held apart, and
// every copy, move and exchange of the sort has to keep it whole and give it back once.
TEST(ListedName, NamesOfEveryLengthSurviveCopiesMovesAndTheSort) {
  const std::vector<std::string> names = {
      "",  "A.MOD", "TWELVE_B.MOD", "THIRTEEN.MODX", "SIXTEEN_BYTES.XM", std::string(255, 'Z'),
      "A RENAMED SONG WITH A LONG NAME.MOD", "B.S3M"};
  Catalogue catalogue;
  int16_t id = 1;
  for (const auto& name : names) catalogue.entries.push_back({name, "", id++});

  Catalogue copy = catalogue;
  sortCatalogue(copy, SortKey::FileName);
  Catalogue moved = std::move(copy);
  catalogue = moved;  // a copy over entries that already hold names
  const Catalogue& same = catalogue;
  catalogue = same;  // and onto itself
  for (const auto& entry : catalogue.entries) {
    EXPECT_EQ(entry.fileName, names[static_cast<size_t>(entry.sizeKb - 1)]);
    EXPECT_EQ(entry.fileName.size(), names[static_cast<size_t>(entry.sizeKb - 1)].size());
  }
  EXPECT_EQ(catalogue.entry(1).fileName, "");
  EXPECT_EQ(catalogue.entry(2).fileName, "A RENAMED SONG WITH A LONG NAME.MOD");

  ListedName name = "A.MOD";
  name = std::string("A NEW NAME LONGER THAN 8.3.MOD");
  const ListedName& self = name;
  name = self;
  EXPECT_EQ("C:\\SONGS\\" + name, "C:\\SONGS\\A NEW NAME LONGER THAN 8.3.MOD");
  name = "SHORT.MOD";
  EXPECT_EQ(name.str(), "SHORT.MOD");
}

}  // namespace
}  // namespace zem
