// Start-up of the real shell: the companion-file checks, the help screen, -ns.
#include <gtest/gtest.h>

#include "shell_run.h"

namespace zem::testing::startup_test {
namespace {

// A text attribute is the foreground colour plus 16 times the background: yellow 14 on magenta 5
// gives 94.
constexpr int kYellowOnMagenta = 14 + 16 * 5;
constexpr int kWhiteOnBlack = 15;

// The ASSERTs leave only this helper, so a caller goes on with its own checks after one fails; an
// invalid dump stops here before any cell is read.
void expectHelpScreen(const ScreenDump& screen) {
  ASSERT_TRUE(screen.valid());
  // A row is compared at its full 80 columns: 26 characters of title and 54 spaces.
  EXPECT_EQ(screen.rowText(1), " Zemtone Shell version 2.1" + std::string(54, ' '));
  // The title's colours must span the blank cells too. ASSERT stops at the first wrong column
  // instead of reporting up to 80.
  for (int column = 1; column <= 80; ++column)
    ASSERT_EQ(screen.attributeAt(1, column), kYellowOnMagenta) << column;
  struct Text {
    int row, column;
    const char* text;
  } texts[] = {{3, 1, " Syntax: VORIREVA [options]"},
               {5, 1, " Command line parameters:"},
               {7, 4, "{pathname}  Starting directory"},
               {8, 4, "-?,-h  This help screen"},
               {9, 4, "-ns    Disable swapper"}};
  for (const Text& t : texts) {
    std::string expected = t.text;
    EXPECT_EQ(screen.textAt(t.row, t.column, static_cast<int>(expected.size())), expected);
    // Colour is checked only under the text, not in the rest of the row.
    for (int c = 0; c < static_cast<int>(expected.size()); ++c)
      EXPECT_EQ(screen.attributeAt(t.row, t.column + c), kWhiteOnBlack) << t.text;
  }
  EXPECT_EQ(screen.rowText(2), std::string(80, ' '));
}

TEST(Startup, HelpScreenForEachSpelling) {
  ShellWorld world;
  for (const char* option : {"-?", "/h", "-HELP"}) {
    ShellRun run = world.run({option}, "");
    EXPECT_EQ(run.exitStatus, 0) << option;
    expectHelpScreen(run.screen);
    // Without -ns the swapper message must not appear.
    EXPECT_EQ(run.output.find("Swapper disabled."), std::string::npos);
  }
}

TEST(Startup, SwapperMessageComesBeforeTheHelpScreen) {
  ShellWorld world;
  ShellRun run = world.run({"-ns", "-?"}, "");
  EXPECT_EQ(run.exitStatus, 0);
  // The message is 17 characters long and has to open the output, ahead of anything the help
  // screen writes.
  EXPECT_EQ(run.output.substr(0, 17), "Swapper disabled.");
  expectHelpScreen(run.screen);
}

// The whole output is compared, so nothing may stand before or after the message, not even a
// newline. With -ns the swapper file is still required, and "Swapper disabled." is not printed
// first.
TEST(Startup, MissingCompanionFilesEndTheProgramWithOneLine) {
  struct Case {
    const char* removed;
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {"VORIREVA.CFG", {}, "Error: VORIREVA.CFG not found!"},
      {"ZEMSSWAP.COM", {}, "Error: ZEMSSWAP.COM not found!"},
      {"ZEMSSWAP.COM", {"-ns"}, "Error: ZEMSSWAP.COM not found!"},
  };
  for (const Case& c : cases) {
    // Each case removes a file, so each needs a world of its own.
    ShellWorld world;
    std::filesystem::remove(world.home() / c.removed);
    ShellRun run = world.run(c.arguments, "");
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_EQ(run.output, c.message) << c.removed;
  }
}

TEST(Startup, ShortSettingsFileIsRefusedAndKept) {
  ShellWorld world;
  // Five bytes are fewer than the 23 that precede the player's path in a full settings file.
  world.write("HOME/VORIREVA.CFG", "short");
  ShellRun run = world.run({}, "");
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_NE(run.output.find("VORIREVA.CFG"), std::string::npos);
  EXPECT_EQ(world.read("HOME/VORIREVA.CFG"), "short");
}

// A host path names a folder, or the start fails as for a DOS directory that is missing;
// options and the help still come first, as they do for any start directory.
TEST(Startup, AHostPathThatIsNoFolderEndsTheProgram) {
  ShellWorld world;
  world.write("MODS/SONG.MOD", std::string(2048, 'x'));
  // This path exists but is a regular file, so the check must be for a folder, not mere existence.
  const std::string file = (world.root() / "MODS" / "SONG.MOD").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"/no/such/dir"}, "Error: Directory not found.\n"},
      {{"/home/nobody/mods"}, "Error: Directory not found.\n"},
      {{file}, "Error: Directory not found.\n"},
      {{"MODS/SONG.MOD"}, "Error: Directory not found.\n"},
      {{"-ns", "/no/such/dir"}, "Swapper disabled.\nError: Directory not found.\n"},
  };
  for (const Case& c : cases) {
    ShellRun run = world.run(c.arguments, "Dump Esc");
    EXPECT_EQ(run.exitStatus, 1) << c.arguments.back();
    EXPECT_EQ(run.output, c.output) << c.arguments.back();
    // The script would dump the list if it were reached; no dump means the program ended before
    // that.
    EXPECT_TRUE(run.dumps.empty()) << c.arguments.back();
  }
  // Help wins even when the bad path stands before it.
  ShellRun help = world.run({"/no/such/dir", "-?"}, "");
  EXPECT_EQ(help.exitStatus, 0);
  expectHelpScreen(help.screen);
  // The counterpart to the failures: a host path that does name a folder opens it.
  ShellRun folder = world.run({(world.root() / "MODS").string()}, "Dump Esc");
  EXPECT_EQ(folder.exitStatus, 0);
  ASSERT_EQ(folder.dumps.size(), 1u);
  EXPECT_EQ(folder.dumps[0].textAt(4, 6, 8), "SONG.MOD");
}

// The file's own path belonged to the player it named, so player 1 runs its own program.
TEST(Startup, ASettingsFileNamingAnUnknownPlayerStartsWithPlayerOne) {
  ShellWorld world;
  // The first 23 bytes are settings and the rest is the player's path, so this swaps only the
  // path. Byte 20 holds the player number.
  std::string settings = world.read("HOME/VORIREVA.CFG").substr(0, 23) + "VOK.EXE";
  settings[20] = 4;
  world.write("HOME/VORIREVA.CFG", settings);
  ShellRun run = world.run({}, "Dump Esc");
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].textAt(46, 3, 37), "VORIREVA.CFG named player 4; using 1.");  // the message area
  EXPECT_EQ(run.dumps[0].textAt(18, 56, 8), "ZEM.EXE ");
  std::string saved = world.read("HOME/VORIREVA.CFG");
  ASSERT_EQ(saved.size(), 23u + 7u);
  EXPECT_EQ(saved[20], 1);
  // Bytes 0 to 19 must survive the save. The comparison stops before the corrected player at 20
  // and the swap count at 21, which a quit resets to 0.
  EXPECT_EQ(saved.substr(0, 20), settings.substr(0, 20));
  EXPECT_EQ(saved.substr(23), "ZEM.EXE");
}

}  // namespace
}  // namespace zem::testing::startup_test
