// COMMAND.COM and ZEMSSWAP.COM as the programs the build puts in the home directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/programs.h"
#include "testing/interpreter_fixture.h"
#include "testing/temp_dir.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// The build directory is a compile-time macro, so these tests start the COMMAND.COM and
// ZEMSSWAP.COM of their own build and need both to be built first.
fs::path homeProgram(const char* name) { return fs::path(VORIREVA_BUILD_DIR) / "home" / name; }

// The status is in the form waitpid gives, so it has to go through WIFEXITED and WEXITSTATUS
// before it can be compared with an exit code.
struct ProgramRun {
  int status = -1;
  std::string output;
};

// Standard input and output are temporary files: a program that reads past the given input meets
// its end instead of waiting on a terminal. The program's path is put in front as argv[0], so the
// caller lists just the arguments after it. The output is read back once runProgram has returned
// the status.
ProgramRun runIn(const testing::TempDir& dir, const fs::path& program,
          const std::vector<std::string>& arguments, const std::string& input = "") {
  std::FILE* in = testing::fileWith(input);
  std::FILE* out = std::tmpfile();
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ProgramRun result;
  result.status = runProgram(program, argv, ProgramIo{fileno(in), fileno(out)}, dir.path());
  result.output = testing::readAll(out);
  std::fclose(in);
  std::fclose(out);
  return result;
}

TEST(CommandCom, SlashCRunsOneLine) {
  testing::TempDir dir;
  dir.write("SONG.MOD", "x");
  auto command = homeProgram("COMMAND.COM");
  // The line arrives as one argument, so its > redirects. The file gets a DOS line end, while
  // output captured directly ends in LF.
  ProgramRun single = runIn(dir, command, {"/c", "if exist *.* echo. > hi"});
  EXPECT_TRUE(exitedCleanly(single.status));
  EXPECT_EQ(single.output, "");
  EXPECT_EQ(dir.read("hi"), "\r\n");
  // No blank is needed after the switch: what follows /C in the same argument starts the line.
  EXPECT_EQ(runIn(dir, command, {"/CECHO hello > OUT.TXT"}).output, "");
  EXPECT_EQ(dir.read("OUT.TXT"), "hello\r\n");
  EXPECT_EQ(runIn(dir, command, {"/C", "NOSUCH"}).output, "Bad command or file name\n");
}

// The caller learns how the line went: the error level of its last command.
TEST(CommandCom, SlashCEndsWithTheErrorLevelOfTheLine) {
  testing::TempDir dir;
  dir.write("BROKEN.ZIP", "PK this is no archive");
  auto command = homeProgram("COMMAND.COM");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // A pipeline answers with the level of its last stage: a failed DEL in front of ECHO y gives 0,
  // behind it 1. The archiver's 9 is handed on as it is, not reduced to 1.
  const Case cases[] = {
      {{"/C", "ECHO fine"}, 0},
      {{"/C", "DEL NOPE.MOD"}, 1},
      {{"/C", "ECHO y | DEL NOPE.MOD"}, 1},
      {{"/C", "DEL NOPE.MOD | ECHO y"}, 0},
      {{"/C", "PKUNZIP BROKEN.ZIP"}, 9},
      {{"/C", "NOSUCH"}, 1},
  };
  for (const auto& c : cases) {
    int status = runIn(dir, command, c.arguments).status;
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments[1];
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments[1];
  }
}

// A line in several arguments keeps each argument one word: what was quoted stays text.
TEST(CommandCom, SeveralArgumentsAreRejoinedAsTheSameWords) {
  testing::TempDir dir;
  auto command = homeProgram("COMMAND.COM");
  // The second argument holds blanks and a bar, so it goes back into the line in quotes, which
  // ECHO prints. Joined bare, the bar would start a second ECHO.
  EXPECT_EQ(runIn(dir, command, {"/C", "ECHO", "a | ECHO INJECTED"}).output,
            "\"a | ECHO INJECTED\"\n");
  // A > that is an argument by itself is quoted too and creates no file, unlike the > inside the
  // single argument of the first test.
  EXPECT_EQ(runIn(dir, command, {"/C", "ECHO", "x", ">", "OUT.TXT"}).output, "x \">\" OUT.TXT\n");
  EXPECT_FALSE(fs::exists(dir.path() / "OUT.TXT"));
  EXPECT_EQ(runIn(dir, command, {"/CECHO", "two  blanks"}).output, "\"two  blanks\"\n");
}

using testing::InterpreterTest;

TEST_F(InterpreterTest, CommandComRunFromALineKeepsItsQuotedWords) {
  // The link lets the word COMMAND be found in the fixture's root. The line is then parsed twice,
  // by the fixture's interpreter and by the program, and the quotes must survive both.
  fs::create_symlink(homeProgram("COMMAND.COM"), root.path() / "COMMAND.COM");
  EXPECT_EQ(run("COMMAND /C ECHO \"a | ECHO INJECTED\""), "\"a | ECHO INJECTED\"\n");
}

TEST(CommandCom, PromptRunsTypedLinesUntilExit) {
  testing::TempDir dir;
  dir.write("A.MOD", "a");
  dir.write("B.MOD", "b");
  fs::create_directory(dir.path() / "SUB");
  auto command = homeProgram("COMMAND.COM");
  // The y answers DEL and comes from the same input as the commands, so DEL may take just that one
  // line. After CD SUB the path ..\NEVER.TXT means the starting folder, which is where the check
  // below looks.
  ProgramRun session = runIn(dir, command, {},
                      "ECHO one\nDEL *.*\ny\nCD SUB\nCD\nExit\nECHO never > ..\\NEVER.TXT\n");
  EXPECT_TRUE(exitedCleanly(session.status));
  EXPECT_NE(session.output.find(">one\n"), std::string::npos) << session.output;
  EXPECT_NE(session.output.find("Are you sure (Y/N)?"), std::string::npos) << session.output;
  EXPECT_NE(session.output.find("\\SUB\n"), std::string::npos) << session.output;  // its own CD
  EXPECT_NE(session.output.find("\\SUB>"), std::string::npos) << session.output;   // the prompt
  EXPECT_FALSE(fs::exists(dir.path() / "A.MOD"));
  EXPECT_FALSE(fs::exists(dir.path() / "NEVER.TXT"));
  EXPECT_TRUE(fs::exists(dir.path() / "SUB"));

  ProgramRun ended = runIn(dir, command, {}, "ECHO last");  // the end of input also returns
  EXPECT_TRUE(exitedCleanly(ended.status));
  EXPECT_NE(ended.output.find("last\n"), std::string::npos) << ended.output;
}

// The shell's part in the swap cycle: each run counts itself in RUNS and then, by the
// scenario in STANDIN, swaps out again (a new ZSWAP.BAT), quits, crashes or fails.
const char* kStandInShell = R"(#!/bin/sh
n=$(cat RUNS 2>/dev/null || echo 0); n=$((n+1)); echo $n > RUNS
[ "$VORIREVA_SWAPPER" = "$PPID" ] && echo marked >> MARKS
[ $n -gt 5 ] && exit 1
case "$STANDIN$n" in
  cycle1) printf '@MODE CON: LINES= 50 \r\n@ECHO second>> PLAYED\r\n' > ZSWAP.BAT ;;
  cycle2) printf '@ECHO third>> PLAYED\r\n' > ZSWAP.BAT ;;
  cycle3) rm -f ZSWAP.BAT; cp CFG.QUIT VORIREVA.CFG ;;
  crash1) printf '@ECHO again>> PLAYED\r\n' > ZSWAP.BAT; kill -SEGV $$ ;;
  fail1) printf '@ECHO again>> PLAYED\r\n' > ZSWAP.BAT; exit 2 ;;
  counted1) printf '@ECHO again>> PLAYED\r\n' > ZSWAP.BAT; cp CFG.QUIT VORIREVA.CFG ;;
esac
exit 0
)";

// Runs ZEMSSWAP.COM in a folder with a waiting ZSWAP.BAT and a script in place of the shell. The
// script joins STANDIN and its run count into a case name such as cycle2, and gives up with status
// 1 after five runs, so a swapper that fails to stop cannot loop forever.
class SwapperTest : public ::testing::Test {
 protected:
  SwapperTest() {
    auto shell = dir.write("standin.sh", kStandInShell);
    ::chmod(shell.c_str(), 0755);
    ::setenv("VORIREVA_SHELL", shell.c_str(), 1);
    // The two settings files differ in the byte at index 21 alone. CFG.QUIT is written before that
    // byte is set, and the script copies it over VORIREVA.CFG to signal that the shell quits.
    std::string settings(23, '\0');
    dir.write("CFG.QUIT", settings);
    settings[21] = 1;
    dir.write("VORIREVA.CFG", settings);
    dir.write("ZSWAP.BAT", "@MODE CON: LINES= 25 \r\n@ECHO first>> PLAYED\r\n");
  }
  ~SwapperTest() override { ::unsetenv("STANDIN"); }

  ProgramRun swap(const char* scenario) {
    ::setenv("STANDIN", scenario, 1);
    return runIn(dir, homeProgram("ZEMSSWAP.COM"), {});
  }

  testing::TempDir dir;
};

TEST_F(SwapperTest, RunsEachBatchOnceAndRestartsTheShellUntilItQuits) {
  ProgramRun run = swap("cycle");
  EXPECT_TRUE(exitedCleanly(run.status));
  EXPECT_EQ(run.output, "");  // the batch lines are silent, MODE included
  EXPECT_EQ(dir.read("PLAYED"), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(dir.read("RUNS"), "3\n");
  // The script adds a mark when VORIREVA_SWAPPER equals its parent's process id, so three marks
  // show that each run was a direct child of the process named there.
  EXPECT_EQ(dir.read("MARKS"), "marked\nmarked\nmarked\n");  // each run knows its swapper
  EXPECT_FALSE(fs::exists(dir.path() / "ZSWAP.BAT"));
}

TEST_F(SwapperTest, EndsWithoutReplayWhenTheShellEndsAnyOtherWay) {
  struct Case {
    const char* scenario;
    int status;  // the shell's, handed on
  } cases[] = {{"crash", 128 + SIGSEGV}, {"fail", 2}, {"counted", 0}};
  // Without RUNS the count starts at 1 again, so fail1 and counted1 are reached. The counted
  // scenario goes last because it overwrites VORIREVA.CFG, which the loop does not restore.
  for (const Case& c : cases) {
    fs::remove(dir.path() / "RUNS");
    fs::remove(dir.path() / "PLAYED");
    dir.write("ZSWAP.BAT", "@ECHO first>> PLAYED\r\n");
    ProgramRun run = swap(c.scenario);
    EXPECT_EQ(WEXITSTATUS(run.status), c.status) << c.scenario;
    // Each scenario leaves a new ZSWAP.BAT behind; a second line in PLAYED would mean it had been
    // run.
    EXPECT_EQ(dir.read("PLAYED"), "first\r\n") << c.scenario;
    EXPECT_EQ(dir.read("RUNS"), "1\n") << c.scenario;
  }
}

TEST_F(SwapperTest, WithoutBatchOrShellNothingRuns) {
  fs::remove(dir.path() / "ZSWAP.BAT");
  EXPECT_TRUE(exitedCleanly(swap("cycle").status));
  EXPECT_FALSE(fs::exists(dir.path() / "RUNS"));

  dir.write("ZSWAP.BAT", "@ECHO first>> PLAYED\r\n");
  ::unsetenv("VORIREVA_SHELL");
  // With no shell named, the waiting batch must not be played either, so the shell has to be
  // checked before the batch starts.
  EXPECT_FALSE(exitedCleanly(swap("cycle").status));
  EXPECT_FALSE(fs::exists(dir.path() / "PLAYED"));
}

}  // namespace
}  // namespace zem
