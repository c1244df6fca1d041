#include "platform/interpreter.h"

#include <gtest/gtest.h>

#include "platform/interpreter_fixture.h"

namespace zem {
namespace {

using testing::InterpreterTest;

TEST_F(InterpreterTest, CopyFileToFileAndIntoDirectoryKeepingTheName) {
  root.write("MODS/SONG.MOD", "tune");
  root.write("OUT/keep.txt", "");
  EXPECT_EQ(run("COPY C:\\MODS\\SONG.MOD C:\\COPY.MOD"), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("COPY.MOD"), "tune");
  EXPECT_EQ(run("copy \\mods\\song.mod C:\\OUT\\"), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("OUT/SONG.MOD"), "tune");
  EXPECT_EQ(run("COPY C:\\MODS\\SONG.MOD C:\\OUT"), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("OUT/SONG.MOD"), "tune");
}

TEST_F(InterpreterTest, CopyWildcardCopiesEveryMatchingPlainFile) {
  root.write("MODS/A.MOD", "a");
  root.write("MODS/B.MOD", "b");
  root.write("MODS/C.S3M", "c");
  root.write("MODS/SUB.MOD/INNER", "");  // a directory that matches the pattern
  root.write("OUT/x", "");
  std::string output = run("COPY C:\\MODS\\*.MOD C:\\OUT\\");
  EXPECT_NE(output.find("        2 file(s) copied"), std::string::npos) << output;
  EXPECT_EQ(root.read("OUT/A.MOD"), "a");
  EXPECT_EQ(root.read("OUT/B.MOD"), "b");
  EXPECT_FALSE(exists("OUT/C.S3M"));
  EXPECT_FALSE(exists("OUT/SUB.MOD"));
}

TEST_F(InterpreterTest, CopyFailuresReportAndChangeNothing) {
  root.write("SONG.MOD", "tune");
  auto before = tree();
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"COPY NOPE.MOD X.MOD", "File not found - NOPE.MOD\n        0 file(s) copied\n"},
      {"COPY SONG.MOD SONG.MOD", "File cannot be copied onto itself\n        0 file(s) copied\n"},
      {"COPY SONG.MOD C:\\", "File cannot be copied onto itself\n        0 file(s) copied\n"},
      {"COPY SONG.MOD C:\\NODIR\\", "Invalid directory\n        0 file(s) copied\n"},
      {"COPY", "Required parameter missing\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), c.message) << c.line;
    EXPECT_EQ(tree(), before) << c.line;
  }
  EXPECT_EQ(root.read("SONG.MOD"), "tune");
}

TEST_F(InterpreterTest, DelRemovesFilesAndPatterns) {
  for (const char* name : {"HI", "VORIREVA.$$2", "VORIREVA.$$A", "VORIREVA.CFG"})
    root.write(name, "x");
  EXPECT_EQ(run("del hi"), "");
  EXPECT_EQ(run("DEL VORIREVA.$$?"), "");
  EXPECT_EQ(tree(), (std::set<std::string>{"VORIREVA.CFG"}));
  EXPECT_EQ(run("DEL hi"), "File not found\n");
  EXPECT_EQ(run("DEL *.XYZ"), "File not found\n");
}

TEST_F(InterpreterTest, DelOfAllFilesAsksAndReadsTheAnswer) {
  root.write("ARC/A.MOD", "a");
  root.write("ARC/B.MOD", "b");
  root.write("ARC/SUB/C.MOD", "c");
  root.write("KEEP.MOD", "k");
  const std::string question = "All files in directory will be deleted!\nAre you sure (Y/N)?\n";
  EXPECT_EQ(run("DEL C:\\ARC\\*.*", "n\n"), question);
  EXPECT_EQ(run("DEL C:\\ARC\\*.*", ""), question);  // no answer at all
  EXPECT_TRUE(exists("ARC/A.MOD"));
  EXPECT_EQ(run("DEL C:\\ARC", "y\r\n"), question);  // a directory means all its files
  EXPECT_EQ(tree(), (std::set<std::string>{"ARC", "ARC/SUB", "ARC/SUB/C.MOD", "KEEP.MOD"}));
}

TEST_F(InterpreterTest, EchoYPipedIntoDelRemovesEveryFileSilently) {
  root.write("MODS/$ARC/A.MOD", "a");
  root.write("MODS/$ARC/B.TXT", "b");
  root.write("MODS/SONGS.ZIP", "z");
  EXPECT_EQ(run("ECHO Y | DEL C:\\MODS\\$ARC\\*.* > NUL"), "");
  EXPECT_EQ(tree(), (std::set<std::string>{"MODS", "MODS/$ARC", "MODS/SONGS.ZIP"}));
  EXPECT_EQ(terminal.begun, 0);  // nothing reached the terminal
}

TEST_F(InterpreterTest, RenRenamesWithinTheDirectoryOfTheOldName) {
  root.write("MODS/SONG.MOD", "tune");
  root.write("MODS/TAKEN.MOD", "t");
  EXPECT_EQ(run("REN C:\\MODS\\SONG.MOD new.mod"), "");
  EXPECT_EQ(root.read("MODS/new.mod"), "tune");
  const std::string duplicate = "Duplicate file name or file not found\n";
  EXPECT_EQ(run("REN C:\\MODS\\NEW.MOD TAKEN.MOD"), duplicate);
  EXPECT_EQ(run("REN C:\\MODS\\GONE.MOD X.MOD"), duplicate);
  EXPECT_EQ(run("REN C:\\MODS\\NEW.MOD C:\\X.MOD"), "Invalid parameter\n");
  EXPECT_EQ(run("REN C:\\MODS\\NEW.MOD NEW.MOD"), "");  // a change of case only
  EXPECT_EQ(root.read("MODS/NEW.MOD"), "tune");
  EXPECT_EQ(tree(), (std::set<std::string>{"MODS", "MODS/NEW.MOD", "MODS/TAKEN.MOD"}));
}

TEST_F(InterpreterTest, IfExistWritesHiOnlyWhenAPlainFileMatches) {
  root.write("FULL/SONG.MOD", "x");
  root.write("DIRS/SUB/SONG.MOD", "x");  // only a subdirectory directly inside
  std::filesystem::create_directory(root.path() / "EMPTY");
  EXPECT_EQ(run("if exist \\FULL\\*.* echo. > hi"), "");
  EXPECT_EQ(root.read("hi"), "\r\n");  // a new file takes the name as written
  EXPECT_EQ(run("del hi"), "");
  for (const char* dir : {"\\DIRS\\", "\\EMPTY\\", "\\NONE\\"}) {
    EXPECT_EQ(run(std::string("if exist ") + dir + "*.* echo. > hi"), "");
    EXPECT_FALSE(exists("hi")) << dir;
  }
  EXPECT_EQ(run("IF NOT EXIST \\NONE\\*.* ECHO gone"), "gone\n");
  EXPECT_EQ(run("IF NOT EXIST \\FULL\\SONG.MOD ECHO gone"), "");
  EXPECT_EQ(run("IF EXIST \\FULL\\SONG.MOD ECHO here"), "here\n");
  EXPECT_EQ(run("IF EXIST \\FULL"), "Syntax error\n");
}

TEST_F(InterpreterTest, EchoForms) {
  struct Case {
    const char* line;
    const char* output;
  };
  const Case cases[] = {
      {"ECHO hello  world", "hello  world\n"},
      {"echo.", "\n"},
      {"ECHO.text", "text\n"},
      {"ECHO", "ECHO is on\n"},
      {"@ECHO \"a | b\"", "\"a | b\"\n"},
      {"ECHO one > NUL", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
  EXPECT_EQ(run("ECHO first > LOG.TXT"), "");
  EXPECT_EQ(run("ECHO second >> LOG.TXT"), "");
  EXPECT_EQ(root.read("LOG.TXT"), "first\r\nsecond\r\n");
}

TEST_F(InterpreterTest, ModeSetsRows) {
  struct Case {
    const char* line;
    int rows;
  };
  const Case cases[] = {
      {"MODE CON: LINES=43", 43}, {"mode con lines=25", 25}, {"@MODE CON: LINES= 50 ", 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), "") << c.line;
    EXPECT_EQ(terminal.rows, c.rows) << c.line;
  }
  terminal.rows = 0;
  EXPECT_NE(run("MODE CON: LINES=many"), "");
  EXPECT_EQ(terminal.rows, 0);
}

TEST_F(InterpreterTest, PromptCommands) {
  root.write("NOTE.TXT", "some\r\ntext");
  root.write("SUB/X", "");
  EXPECT_EQ(run("CD"), files.currentDirectory() + "\n");
  EXPECT_EQ(run("TYPE NOTE.TXT"), "some\r\ntext");
  EXPECT_EQ(run("TYPE NONE.TXT"), "File not found - NONE.TXT\n");
  std::string listing = run("DIR");
  EXPECT_NE(listing.find("NOTE     TXT"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SUB          "), std::string::npos) << listing;
  EXPECT_NE(listing.find("<DIR>"), std::string::npos) << listing;
  // The shell's interpreter never moves the working directory.
  auto here = std::filesystem::current_path();
  EXPECT_NE(run("CD SUB"), "");
  EXPECT_EQ(std::filesystem::current_path(), here);
  EXPECT_EQ(run("CLS > NUL"), "");
}

TEST_F(InterpreterTest, FailuresReportAndTheInterpreterGoesOn) {
  EXPECT_EQ(run("NOSUCHPROGRAM arg"), "Bad command or file name\n");
  EXPECT_EQ(run("C:\\NOWHERE\\TOOL.EXE"), "Bad command or file name\n");
  EXPECT_EQ(run("ECHO x |"), "Syntax error\n");
  EXPECT_EQ(run("ECHO x > C:\\NODIR\\F"), "File creation error\n");
  EXPECT_EQ(run("DEL X < NONE"), "File not found\n");
  EXPECT_EQ(run("ECHO still here"), "still here\n");
}

TEST_F(InterpreterTest, ExitEndsALineRunAndABatch) {
  EXPECT_FALSE(interpreter.runLine("EXIT", 0, fileno(stdout)));
  EXPECT_FALSE(interpreter.runLine("exit", 0, fileno(stdout)));
  EXPECT_TRUE(interpreter.runLine("REM nothing", 0, fileno(stdout)));
  std::FILE* out = std::tmpfile();
  EXPECT_FALSE(interpreter.runBatchText("@ECHO one\r\n@EXIT\r\n@ECHO two\r\n", 0, fileno(out)));
  EXPECT_EQ(testing::readAll(out), "one\n");
  std::fclose(out);
}

TEST_F(InterpreterTest, TerminalIsHandedOverOnlyForTerminalOutput) {
  run("ECHO x > NUL");
  run("if exist \\*.* echo. > hi");
  EXPECT_EQ(terminal.begun, 0);
  run("ECHO x");
  run("ECHO y | DEL NOTHING.HERE");
  EXPECT_EQ(terminal.begun, 2);
  EXPECT_EQ(terminal.ended, 2);
}

TEST_F(InterpreterTest, BatchFileRunsLineByLineEchoingLinesWithoutAt) {
  root.write("GO.BAT", "@ECHO first\r\nECHO second\r\n:label\r\n\r\n@MODE CON: LINES= 43 \r\n");
  std::string output = run("GO");
  EXPECT_EQ(output, "first\n" + files.currentDirectory() + ">ECHO second\nsecond\n");
  EXPECT_EQ(terminal.rows, 43);
}

}  // namespace
}  // namespace zem
