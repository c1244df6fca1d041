// The console chosen from the environment: a key script selects the headless backend.
#include "console/console_factory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/temp_dir.h"

namespace zem {
namespace {

// Runs makeConsole under environment variables set by the fixture: a good script must give a
// console that delivers its keys and leaves a screen file, a bad or missing one must end the
// process. The destructor unsets both variables, since the environment outlasts a single test.
class ConsoleFactory : public ::testing::Test {
 protected:
  ~ConsoleFactory() override {
    unsetenv("VORIREVA_KEYS");
    unsetenv("VORIREVA_SCREEN");
  }
  void useScript(const std::string& script) {
    setenv("VORIREVA_KEYS", dir.write("keys", script).c_str(), 1);
    setenv("VORIREVA_SCREEN", (dir.path() / "screen").c_str(), 1);
  }
  zem::testing::TempDir dir;
};

TEST_F(ConsoleFactory, KeyScriptGivesHeadlessConsoleWritingTheScreenAtTheEnd) {
  useScript("PgDn \"q\"");
  {
    // The block ends the console's life before the file is read: its destructor calls the
    // backend's shutdown.
    auto console = makeConsole();
    EXPECT_EQ(console->readKey(), keys::PgDn);
    EXPECT_EQ(console->readKey(), Key::plain('q'));
    console->setRows(43);
  }
  EXPECT_EQ(dir.read("screen").substr(0, 19), "rows=43 cursor=1,1\n");
}

TEST_F(ConsoleFactory, BadKeyScriptEndsWithStatus2) {
  useScript("Up Sideways");
  // The call runs in a child process, so its exit does not end the test run; the pattern is
  // matched against stderr.
  EXPECT_EXIT(makeConsole(), ::testing::ExitedWithCode(kBadKeyScriptStatus), "Sideways");
  setenv("VORIREVA_KEYS", (dir.path() / "missing").c_str(), 1);
  EXPECT_EXIT(makeConsole(), ::testing::ExitedWithCode(kBadKeyScriptStatus), "cannot read");
}

}  // namespace
}  // namespace zem
