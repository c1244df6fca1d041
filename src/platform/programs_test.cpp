#include "platform/programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/quoting.h"
#include "testing/interpreter_fixture.h"

namespace zem {
namespace {

using testing::InterpreterTest;

// A program of the project: a script that prints each argument on its own line.
void writeArgumentPrinter(testing::TempDir& root, const std::string& relative) {
  auto path = root.write(relative, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
  ::chmod(path.c_str(), 0755);
}

TEST_F(InterpreterTest, ProgramsAreFoundAsDosFindsThem) {
  writeArgumentPrinter(root, "TOOL.COM");
  writeArgumentPrinter(root, "BIN/OTHER.EXE");
  root.write("RUN.BAT", "@ECHO batch %1\r\n");
  struct Case {
    const char* line;
    const char* output;
  };
  const Case cases[] = {
      {"TOOL one", "[one]\n"},                 // current directory, .COM tried
      {"tool.com two", "[two]\n"},             // with its extension, any case
      {"C:\\BIN\\OTHER three", "[three]\n"},   // a path without extension
      {"\\BIN\\OTHER.EXE four", "[four]\n"},   // a path with extension
      {"RUN", "batch %1\n"},                   // a batch file, run line by line
      {"OTHER", "Bad command or file name\n"}, // not in the current directory
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

// Only the project's own programs in the home directory read DOS paths; a program the
// user names by a DOS path (a player of their own after "Run:") is a host program.
TEST_F(InterpreterTest, HostProgramsGetHostPathsProjectProgramsDosPaths) {
  ::setenv(kHomeVariable, root.path().c_str(), 1);
  writeArgumentPrinter(root, "ZEM.EXE");
  writeArgumentPrinter(root, "TOOL.COM");
  writeArgumentPrinter(root, "BIN/ZEM.EXE");
  root.write("MODS/SONG.MOD", "tune");
  std::string host = (root.path() / "MODS" / "SONG.MOD").string();
  struct Case {
    std::string line, output;
  } cases[] = {
      {"cat C:\\MODS\\SONG.MOD", "tune"},  // from the host PATH
      {"CAT \\MODS\\SONG.MOD", "tune"},    // lower-cased for the PATH
      {"ZEM C:\\MODS\\SONG.MOD -x", "[C:\\MODS\\SONG.MOD]\n[-x]\n"},
      {"C:\\ZEM.EXE C:\\MODS\\SONG.MOD", "[C:\\MODS\\SONG.MOD]\n"},
      {"TOOL C:\\MODS\\SONG.MOD -x", "[" + host + "]\n[-x]\n"},
      {"C:\\BIN\\ZEM.EXE C:\\MODS\\SONG.MOD", "[" + host + "]\n"},  // not the home
      {"printf %s\\n C:\\MODS\\NEW.MOD plain", (root.path() / "MODS" / "NEW.MOD").string() + "\nplain\n"},
      {"printf [%s] C:\\NODIR\\X.MOD", "[C:\\NODIR\\X.MOD]"},  // no such parent
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
  ::unsetenv(kHomeVariable);
}

TEST_F(InterpreterTest, ProgramOutputFollowsPipesAndRedirections) {
  writeArgumentPrinter(root, "TOOL.COM");
  EXPECT_EQ(run("TOOL a b > OUT.TXT"), "");
  EXPECT_EQ(root.read("OUT.TXT"), "[a]\n[b]\n");
  EXPECT_EQ(run("ECHO hello | tr a-z A-Z"), "HELLO\n");
  EXPECT_EQ(run("TOOL x | sort -r"), "[x]\n");
  EXPECT_EQ(run("tr a-z A-Z < OUT.TXT"), "[A]\n[B]\n");
}

// Host names full of command syntax get safe DOS names; lines built from those names,
// and typed texts quoted with quoteArgument, act on exactly the file meant.
TEST_F(InterpreterTest, HostileNamesAreOnlyEverData) {
  const std::vector<std::string> hostile = {
      "a;touch PWNED", "b|touch PWNED", "c&touch PWNED", "d>PWNED", "e<x",
      "$(touch PWNED)", "`touch PWNED`", "say \"hi\".mod", "two words.mod"};
  for (const auto& name : hostile) root.write("MODS/" + name, name);

  auto listed = files.listPlainFiles("C:\\MODS\\*.*");
  ASSERT_EQ(listed.size(), hostile.size());
  for (const auto& dosName : listed) {
    ASSERT_EQ(quoteArgument(dosName), dosName) << "not a plain DOS name: " << dosName;
    auto host = files.hostPath("C:\\MODS\\" + dosName);
    ASSERT_TRUE(host);
    std::string content = root.read("MODS/" + host->filename().string());
    std::string copy = "copy of " + host->filename().string();
    run("COPY C:\\MODS\\" + dosName + " " + quoteArgument("C:\\" + copy));
    EXPECT_EQ(root.read(copy), content);
    run("cp C:\\MODS\\" + dosName + " " + quoteArgument("C:\\host " + copy));
    EXPECT_EQ(root.read("host " + copy), content);
    run("REN C:\\MODS\\" + dosName + " " + quoteArgument(content + " renamed"));
    EXPECT_EQ(root.read("MODS/" + content + " renamed"), content);
  }
  for (const auto& name : hostile) run("DEL " + quoteArgument("C:\\MODS\\" + name + " renamed"));
  std::set<std::string> expected{"MODS"};
  for (const auto& name : hostile) {
    expected.insert("copy of " + name);
    expected.insert("host copy of " + name);
  }
  EXPECT_EQ(tree(), expected);  // no PWNED, nothing else made or removed
}

TEST(RunProgram, ChildStartsWithDefaultSignalsAndReportsItsStatus) {
  testing::TempDir dir;
  auto script = dir.write("probe", "#!/bin/sh\ngrep -E '^Sig(Blk|Ign)' /proc/self/status > \"$1\"\nexit 3\n");
  ::chmod(script.c_str(), 0755);
  sigset_t blocked, previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigprocmask(SIG_BLOCK, &blocked, &previousMask);
  auto previousHandler = ::signal(SIGUSR2, SIG_IGN);
  int status = runProgram(script, {script.string(), (dir.path() / "seen").string()}, {});
  ::signal(SIGUSR2, previousHandler);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);

  EXPECT_FALSE(exitedCleanly(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  std::string seen = dir.read("seen");
  EXPECT_NE(seen.find("SigBlk:\t0000000000000000"), std::string::npos) << seen;
  EXPECT_NE(seen.find("SigIgn:\t0000000000000000"), std::string::npos) << seen;
  EXPECT_EQ(runProgram(dir.path() / "missing", {"missing"}, {}), -1);
}

}  // namespace
}  // namespace zem
