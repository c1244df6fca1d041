/*
 * Checks the launch decisions and the files handed on, using a scripted screen and an in-memory
 * file system. Table-driven cases cover the row calculation and the swap choice. The list file and
 * swap-out tests share one tagged folder and compare the written text byte for byte, line ends
 * included, and each also makes the write fail and looks for the reason on the screen.
 */
#include "launch/launch.h"

#include <gtest/gtest.h>

#include "launch/swap_out.h"
#include "testing/fake_platform.h"
#include "testing/test_screen.h"

namespace zem {
namespace {

using testing::FakeFileSystem;
using testing::TestScreen;

// Heights 25, 43 and 50 bypass the calculation; 1 goes through it. The case of 22 channels and 1
// slot also pins the rounding: 1 / 2 is 0, so the sum stays 22 and 25 rows are enough.
TEST(LaunchRows, SettingOrTheAutoRule) {
  struct Case {
    int16_t height, channels, slots;
    int rows;
  } cases[] = {
      {25, 32, 99, 25}, {43, 0, 0, 43}, {50, 4, 31, 50},  // the setting wins
      {1, 4, 31, 25},   {1, 4, 15, 25},  {1, 8, 31, 43},  // m = 19, 11, 23
      {1, 0, 0, 50},    {1, 16, 99, 50}, {1, 1, 0, 25},   // nothing counted; m = 65; m = 1
      {1, 22, 1, 25},   {1, 40, 0, 43},  {1, 41, 0, 50},  // the edges 22, 40 and 41
      {1, -3, 0, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(launchRows(c.height, c.channels, c.slots), c.rows)
        << c.height << " " << c.channels << " " << c.slots;
}

// The first cases differ in one condition at a time. A lower-case command still matches an
// upper-case path because the command is upper-cased before the search, while a lower-case path
// finds nothing in it. The empty path swaps because an empty string is found in any text. The
// prompt matches no player path here and swaps on the "O" key alone.
TEST(LaunchCommand, ScreenAndChoice) {
  using enum CommandKind;
  struct Case {
    const char* command;
    CommandKind kind;
    const char* lastKey;
    bool swapperDisabled;
    const char* playerPath;
    LaunchChoice choice;
  } cases[] = {
      {"ZEM.EXE C:\\MUSIC\\SONG.MOD -a64", Player, "\r", false, "ZEM.EXE", LaunchChoice::SwapOut},
      {"zem.exe C:\\MUSIC\\SONG.MOD -a64", Player, "\r", false, "ZEM.EXE", LaunchChoice::SwapOut},
      {"ZEM.EXE C:\\MUSIC\\SONG.MOD -a64", Player, "\r", true, "ZEM.EXE", LaunchChoice::DirectRun},
      {"C:\\BIN\\ZEM C:\\M\\A.MOD", Player, "\r", false, "c:\\bin\\zem", LaunchChoice::DirectRun},
      {" C:\\M\\A.MOD -a64", Player, "\r", false, "", LaunchChoice::SwapOut},
      {"COPY C:\\MUSIC\\SONG.MOD A:\\", FileWork, "Y", false, "ZEM.EXE", LaunchChoice::DirectRun},
      {"COMMAND", Prompt, "O", false, "ZEM.EXE", LaunchChoice::SwapOut},
      {"COMMAND", Prompt, "O", true, "ZEM.EXE", LaunchChoice::DirectRun},
      // File work never swaps out: an empty player path is in every line, and a
      // destination typed as O is the last key.
      {"COPY C:\\MUSIC\\SONG.MOD A:\\", FileWork, "Y", false, "", LaunchChoice::DirectRun},
      {"COPY C:\\MUSIC\\SONG.MOD O", FileWork, "O", false, "ZEM.EXE", LaunchChoice::DirectRun},
      {"PKUNZIP C:\\M\\A.ZIP C:\\M\\$ARC\\", FileWork, "\r", false, "", LaunchChoice::DirectRun},
      {"DEL VORIREVA.@@@", ShellFile, "O", false, "", LaunchChoice::DirectRun},
  };
  for (const Case& c : cases) {
    TestScreen screen;
    PlayerSettings settings;
    // Slot 1 is the one the default settings choose; the lower-case path case would not run
    // directly if this path were not the one read.
    settings.playerPath[1] = c.playerPath;
    ShellState state;
    state.pendingCommand = c.command;
    state.lastKey = c.lastKey;
    state.swapperDisabled = c.swapperDisabled;
    EXPECT_EQ(launchCommand(screen.console, settings, state, c.kind, 43), c.choice) << c.command;
    EXPECT_EQ(screen.console.rows(), 43);
    // For "COMMAND" the hint is written over this row, so the loading text is no longer there to
    // compare.
    if (std::string(c.command) != "COMMAND") {  // covered by the prompt's own line
      EXPECT_EQ(screen.text(2, 1, 9 + std::string(c.command).size()),
                std::string("Loading: ") + c.command);
    }
    // Foreground 14 on background 1: the colours in force after the title screen, not the
    // background of 0 set before it.
    EXPECT_EQ(screen.console.cellAttribute(2, 1), 14 + 16 * 1);
    // One written line moves the cursor from row 2 to row 3. The prompt ends there too, because it
    // returns to row 2 before writing its hint.
    EXPECT_EQ(screen.console.cursorRow(), 3);
  }
}

// The two trailing spaces in the expected text show that nothing of the loading line remains after
// the 32 characters of the hint.
TEST(LaunchCommand, ThePromptSaysHowToComeBack) {
  TestScreen screen;
  ShellState state;
  state.pendingCommand = "COMMAND";
  launchCommand(screen.console, PlayerSettings{}, state, CommandKind::Prompt, 25);
  EXPECT_EQ(screen.text(2, 1, 34), "Type EXIT to return to ZEM Shell  ");
  EXPECT_EQ(screen.console.cursorRow(), 3);
}

Catalogue taggedFolder(TagList& tags) {
  Catalogue catalogue;
  catalogue.currentPath = "C:\\MUSIC\\";
  for (const char* name : {"A.MOD", "B.S3M", "C.MTM", "D.669"})
    catalogue.entries.push_back({name, std::string(24, ' '), 10});
  for (int16_t entry : {3, 1, 4}) tags.toggleTag(entry);
  return catalogue;
}

TEST(ListFile, TaggedSongsInTagOrder) {
  TagList tags;
  Catalogue catalogue = taggedFolder(tags);
  FakeFileSystem files;
  TestScreen screen;
  EXPECT_TRUE(writeListFile(screen.console, files, catalogue, tags, 43));
  EXPECT_EQ(files.contents("VORIREVA.@@@"),
            "C:\\MUSIC\\C.MTM\r\nC:\\MUSIC\\A.MOD\r\nC:\\MUSIC\\D.669\r\n");
  EXPECT_EQ(screen.console.rows(), 43);
  EXPECT_EQ(screen.text(2, 1, 23), "Generating list file...");
  EXPECT_EQ(screen.console.background(), 0);

  // The second call must report failure, with the reason on row 3, below the heading it wrote on
  // row 2.
  files.writesFail = true;
  EXPECT_FALSE(writeListFile(screen.console, files, catalogue, tags, 25));
  EXPECT_EQ(screen.text(3, 1, 26), "Cannot write VORIREVA.@@@.");
}

// The swap-out's two halves around the settings save.
std::string swapOutBatch(int rows, const std::string& command, PlayerSettings& settings,
                         FakeFileSystem& files, const Catalogue& catalogue) {
  TestScreen screen;
  SwapOut swap;
  // The same file system serves several calls, so the batch of the previous one has to go before
  // its absence after begin can mean anything.
  files.removeFile("ZSWAP.BAT");
  swap.begin(screen.console, settings, rows);
  EXPECT_FALSE(files.fileExists("ZSWAP.BAT"));  // whole, or not at all
  ListPlace place{catalogue.currentPath, "B.S3M", 2, {"D.669", "A.MOD"}};
  EXPECT_TRUE(swap.finish(screen.console, files, catalogue, place, command));
  EXPECT_EQ(screen.text(1, 1, 15), "Swapping out...");
  // A missing batch becomes "(none)", so the caller's comparison fails with a readable difference.
  return files.contents("ZSWAP.BAT").value_or("(none)");
}

TEST(SwapOut, BatchLinesCounterAndStateFile) {
  TagList tags;
  Catalogue catalogue = taggedFolder(tags);
  FakeFileSystem files;
  PlayerSettings settings;
  EXPECT_EQ(swapOutBatch(25, "COMMAND", settings, files, catalogue),
            "@MODE CON: LINES= 25 \r\n@COMMAND\r\n");
  // The counter goes up by one for each swap-out; the same settings object is passed to both
  // calls.
  EXPECT_EQ(settings.swapCount, 1);
  EXPECT_EQ(swapOutBatch(43, "ZEM.EXE @VORIREVA.@@@ -a64", settings, files, catalogue),
            "@MODE CON: LINES= 43 \r\n@ZEM.EXE @VORIREVA.@@@ -a64\r\n");
  EXPECT_EQ(settings.swapCount, 2);
  auto state = files.contents("VORIREVA.$$2");
  ASSERT_TRUE(state);
  // Only the start is compared: 9 characters of path, 3 for " 0 " and three line ends of 2 make
  // 18.
  EXPECT_EQ(state->substr(0, 18), "C:\\MUSIC\\\r\n 0 \r\n\r\n");
  // The list's place beside it, in its own file: the state file keeps its layout.
  EXPECT_EQ(files.contents("VORIREVA.$$3"), "C:\\MUSIC\\\r\nB.S3M\r\n2\r\nD.669\r\nA.MOD\r\n");
}

// begin is given no file system, so the failed write can only come out in finish, which must
// return false for the caller to stop.
TEST(SwapOut, ABatchThatCannotBeWrittenStopsTheHandOver) {
  TagList tags;
  Catalogue catalogue = taggedFolder(tags);
  FakeFileSystem files;
  files.writesFail = true;
  PlayerSettings settings;
  TestScreen screen;
  SwapOut swap;
  swap.begin(screen.console, settings, 50);
  EXPECT_FALSE(swap.finish(screen.console, files, catalogue, ListPlace{}, "ZEM.EXE X.MOD"));
  EXPECT_EQ(screen.text(3, 1, 23), "Cannot write ZSWAP.BAT.");
}

}  // namespace
}  // namespace zem
