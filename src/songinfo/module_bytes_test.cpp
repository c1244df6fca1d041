#include "songinfo/module_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem {
namespace {

// A file of 20000 bytes, byte k being k % 251, of which the first 100 are in the header;
// every fetch is recorded.
struct FetchedFile {
  std::string bytes;
  std::vector<int64_t> fetches;
  bool unreadable = false;

  FetchedFile() {
    for (int k = 0; k < 20000; ++k) bytes += static_cast<char>(k % 251);
  }
  ModuleBytes open() {
    return ModuleBytes(FileHeader{bytes.substr(0, 100), static_cast<int64_t>(bytes.size())},
                       [this](int64_t offset, size_t count) -> std::optional<std::string> {
                         fetches.push_back(offset);
                         if (unreadable) return std::nullopt;
                         return bytes.substr(static_cast<size_t>(offset), count);
                       });
  }
};

TEST(ModuleBytes, ReadsTheHeaderThenOneBlockAtATime) {
  FetchedFile file;
  ModuleBytes bytes = file.open();
  EXPECT_EQ(bytes.length(), 20000);
  EXPECT_EQ(bytes.readByteAt(99), 99);
  EXPECT_TRUE(file.fetches.empty());
  EXPECT_EQ(bytes.readByteAt(300), 300 % 251);
  EXPECT_EQ(bytes.readByteAt(8299), 8299 % 251);  // the same block
  EXPECT_EQ(file.fetches, std::vector<int64_t>{300});
  EXPECT_EQ(bytes.readByteAt(19999), 19999 % 251);
  EXPECT_EQ(bytes.readByteAt(20000), kBlankByte);  // no fetch beyond the end
  EXPECT_EQ(file.fetches, (std::vector<int64_t>{300, 19999}));
}

TEST(ModuleBytes, EverythingBeyondTheEndReadsAsBlanks) {
  ModuleBytes bytes(std::string("M.K"));
  EXPECT_EQ(bytes.readBlockAt(0, 4), "M.K ");
  EXPECT_EQ(bytes.readBlockAt(2, 3), "K  ");
  EXPECT_EQ(bytes.readByteAt(-1), kBlankByte);

  FetchedFile gone;  // removed after its header was read
  gone.unreadable = true;
  ModuleBytes cut = gone.open();
  EXPECT_EQ(cut.readByteAt(50), 50);
  EXPECT_EQ(cut.readByteAt(5000), kBlankByte);
}

}  // namespace
}  // namespace zem
