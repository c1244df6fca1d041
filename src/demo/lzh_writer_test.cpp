// The LZH writer's archives are read back by the host's lha to the same bytes.
#include "demo/lzh_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "testing/temp_dir.h"

namespace zem::demo {
namespace {

TEST(LzhCrc16, MatchesTheStandardCheckValue) {
  EXPECT_EQ(lzhCrc16("123456789"), 0xBB3D);
  EXPECT_EQ(lzhCrc16(""), 0);
}

std::string everyByteValue() {
  std::string bytes;
  for (int round = 0; round < 5; ++round)
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value ^ round);
  return bytes;
}

// The paths are those of our own temporary folder, free of anything a shell would read.
int runLha(const std::string& arguments) {
  return std::system(("lha " + arguments + " >/dev/null 2>&1").c_str());
}

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// lha shows the upper-case names of DOS archives in lower case; DOS names ignore case.
std::map<std::string, std::string> extractedByDosName(const zem::testing::TempDir& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "out")) {
    std::string name = entry.path().filename().string();
    files[upperCase(name)] = folder.read("out/" + name);
  }
  return files;
}

TEST(LzhWriter, ArchiveIsTestedAndExtractedByLhaToTheSameBytes) {
  zem::testing::TempDir folder;
  std::vector<LzhMember> members = {
      {"SONG1.MOD", everyByteValue()},
      {"space_walk.s3m", std::string(3000, 'x') + "end"},
      {"EMPTY.TXT", ""},
  };
  folder.write("DEMO.LZH", writeLzh(members));
  std::string archive = (folder.path() / "DEMO.LZH").string();
  std::string target = (folder.path() / "out").string();

  ASSERT_EQ(runLha("tq " + archive), 0);
  ASSERT_EQ(runLha("xqw=" + target + " " + archive), 0);
  auto extracted = extractedByDosName(folder);
  ASSERT_EQ(extracted.size(), members.size());
  for (const auto& member : members) EXPECT_EQ(extracted[upperCase(member.name)], member.data) << member.name;
}

TEST(LzhWriter, CorruptedDataFailsLhasCrcTest) {
  zem::testing::TempDir folder;
  std::string bytes = writeLzh({{"SONG1.MOD", everyByteValue()}});
  bytes[bytes.size() / 2] ^= 0x55;  // inside the stored data
  folder.write("BAD.LZH", bytes);
  EXPECT_NE(runLha("tq " + (folder.path() / "BAD.LZH").string()), 0);
}

}  // namespace
}  // namespace zem::demo
