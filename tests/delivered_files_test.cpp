// The guides the closing notice points to, VORIREVA.DOC and ZEM.DOC, as the build
// delivers them into the home directory: DOS text files of 80 columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zem::testing::delivered_files_test {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The lines of a text whose every line ends in CR LF; a failure names the first line
// that does not.
std::vector<std::string> dosLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "line " << lines.size() + 1 << " does not end in CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(DeliveredFiles, TheGuidesAreDosTextOf80Columns) {
  const struct {
    const char* name;
    std::vector<const char*> mentions;
  } guides[] = {
      {"VORIREVA.DOC", {"VORIREVA_DRIVES", "VORIREVA_KEYS", "VORIREVA_SCREEN", "ZEM_OUTPUT"}},
      {"ZEM.DOC", {"ZEM_OUTPUT", "ZEM_SECONDS", "ZEM.INI"}},
  };
  for (const auto& guide : guides) {
    SCOPED_TRACE(guide.name);
    fs::path delivered = fs::path(VORIREVA_BUILD_DIR) / "home" / guide.name;
    ASSERT_TRUE(fs::is_regular_file(delivered));
    const std::string text = bytesOf(delivered);
    EXPECT_EQ(text, bytesOf(fs::path(VORIREVA_SOURCE_DIR) / "home" / guide.name));
    const std::vector<std::string> lines = dosLines(text);
    EXPECT_GT(lines.size(), 20u);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
      // A stray CR or LF, a tab or a UTF-8 sequence would not show as written on a DOS
      // screen; the guides keep to the part of code page 437 every terminal shows alike.
      for (unsigned char c : lines[i])
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "line " << i + 1 << " holds byte " << int(c);
    }
    for (const char* name : guide.mentions)
      EXPECT_NE(text.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace zem::testing::delivered_files_test
