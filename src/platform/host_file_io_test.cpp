#include "platform/host_file_io.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// A settings file kept elsewhere and linked into the home keeps being the one written.
TEST(ReplaceFileAtomically, WritesThroughALink) {
  testing::TempDir dir;
  dir.write("real/VORIREVA.CFG", "old");
  fs::create_symlink("real/VORIREVA.CFG", dir.path() / "VORIREVA.CFG");
  fs::create_symlink(dir.path() / "VORIREVA.CFG", dir.path() / "SECOND.CFG");  // a chain
  ASSERT_TRUE(replaceFileAtomically((dir.path() / "SECOND.CFG").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "VORIREVA.CFG"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "SECOND.CFG"));
  EXPECT_EQ(dir.read("real/VORIREVA.CFG"), "new");
  for (const auto& entry : fs::directory_iterator(dir.path() / "real"))
    EXPECT_EQ(entry.path().filename(), "VORIREVA.CFG");  // no temporary file left
}

// The leftovers of a process that is gone go; those of running ones and other hidden
// files stay.
TEST(RemoveLeftoverTempFiles, OnlyThoseOfEndedProcesses) {
  testing::TempDir dir;
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  std::string gone = ".zem-" + std::to_string(ended) + "-1.tmp";
  std::string running = ".zem-" + std::to_string(getpid()) + "-7.tmp";
  for (const std::string& name : {gone, running, std::string(".zem-x-1.tmp"), std::string(".other")})
    dir.write(name, "x");
  removeLeftoverTempFiles(dir.path().string());
  EXPECT_FALSE(fs::exists(dir.path() / gone));
  EXPECT_TRUE(fs::exists(dir.path() / running));
  EXPECT_TRUE(fs::exists(dir.path() / ".zem-x-1.tmp"));
  EXPECT_TRUE(fs::exists(dir.path() / ".other"));
}

}  // namespace
}  // namespace zem
