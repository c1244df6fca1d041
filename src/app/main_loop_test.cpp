#include "app/main_loop.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

// The loop over fakes: C:\MODS with one song, the keys given.
struct LoopRun {
  explicit LoopRun(std::vector<Key> keys) : screen(std::move(keys)) {
    files.addFile("C:\\MODS\\A.MOD", std::string("Tune A").append(2048, '\0'));
    shell.catalogue.currentPath = "C:\\MODS\\";
  }
  testing::TestScreen screen;
  testing::FakeFileSystem files;
  testing::FakeCommandRunner commands;
  Shell shell{screen.console, files, commands, {}, {}, {}, {}, {}, false, {}};
};

TEST(MainLoop, AQuitWhoseSaveFailsEndsWithStatus1) {
  LoopRun saved({keys::Esc});
  EXPECT_EQ(runMainLoop(saved.shell).status, 0);
  EXPECT_TRUE(saved.files.contents("VORIREVA.CFG"));

  LoopRun failed({keys::Esc});
  failed.files.writesFail = true;
  LoopEnd end = runMainLoop(failed.shell);
  EXPECT_EQ(end.status, 1);
  EXPECT_FALSE(end.startSwapper);
}

// The first swap-out of a run that no swapper started hands over to one; a run that a
// swapper waits for only ends.
TEST(MainLoop, SwapOutStartsTheSwapperOnlyWhenNoneWaits) {
  for (bool waiting : {false, true}) {
    LoopRun run({keys::Enter});
    run.shell.swapperWaits = waiting;
    LoopEnd end = runMainLoop(run.shell);
    EXPECT_EQ(end.startSwapper, !waiting);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(run.shell.settings.swapCount, 1);
    EXPECT_EQ(run.files.contents("ZSWAP.BAT"),
              "@MODE CON: LINES= 50 \r\n@ZEM.EXE C:\\MODS\\A.MOD -g -gt -a64\r\n");
    EXPECT_TRUE(run.commands.lines.empty());  // nothing ran in the shell
  }
}

}  // namespace
}  // namespace zem
