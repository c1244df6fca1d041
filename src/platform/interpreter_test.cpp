/*
 * Runs command lines through the interpreter against a small tree of files and compares the text
 * it prints, the names left in the tree and the error level. Most tests follow one pattern: write
 * files under root, pass a line and perhaps typed input to run, then look at what changed. One
 * interpreter serves a whole test, so files and the error level carry over from line to line and
 * the order of the lines matters. A fake terminal records the rows set and how often it was taken
 * and given back. Commands that must be refused are checked by comparing the tree before and
 * after.
 */
#include "platform/interpreter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>

#include "testing/interpreter_fixture.h"

namespace zem {
namespace {

using testing::InterpreterTest;

TEST_F(InterpreterTest, CopyFileToFileAndIntoDirectoryKeepingTheName) {
  root.write("MODS/SONG.MOD", "tune");
  root.write("OUT/keep.txt", "");
  EXPECT_EQ(run("COPY C:\\MODS\\SONG.MOD C:\\COPY.MOD"), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("COPY.MOD"), "tune");
  // The source is typed in lower case but the copy is called SONG.MOD: the name comes from the
  // file found, not from the line.
  EXPECT_EQ(run("copy \\mods\\song.mod C:\\OUT\\"), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("OUT/SONG.MOD"), "tune");
  // An existing folder counts as one without the closing backslash too, and the copy already in it
  // is replaced without a question.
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
  // The tree holds names, not contents, so a source that was emptied would show up just here.
  EXPECT_EQ(root.read("SONG.MOD"), "tune");
}

TEST_F(InterpreterTest, DelRemovesFilesAndPatterns) {
  // The ? stands for one character, so $$? takes $$2 and $$A and leaves VORIREVA.CFG. The name hi
  // finds HI whatever its case.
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
  // Input that ends before an answer counts as a no, so a script without input cannot empty a
  // folder.
  EXPECT_EQ(run("DEL C:\\ARC\\*.*", ""), question);  // no answer at all
  EXPECT_TRUE(exists("ARC/A.MOD"));
  // The carriage return behind the y must not spoil the answer. Just the plain files directly in
  // ARC go; SUB and what it holds stay.
  EXPECT_EQ(run("DEL C:\\ARC", "y\r\n"), question);  // a directory means all its files
  EXPECT_EQ(tree(), (std::set<std::string>{"ARC", "ARC/SUB", "ARC/SUB/C.MOD", "KEEP.MOD"}));
}

// Modes whose meaning is the same for root and for the owner: no write bit at all is
// read-only, the owner's write bit is writable.
TEST_F(InterpreterTest, DelRefusesReadOnlyFilesAndDeletesTheRest) {
  namespace fs = std::filesystem;
  struct Mode {
    const char* name;
    fs::perms perms;
  };
  // Of the five .MOD files, 0444, 0400 and 0000 have no write bit and are refused, while 0644 and
  // 0600 are deleted. KEEP.TXT is writable but outside the pattern.
  const Mode modes[] = {
      {"A.MOD", fs::perms(0444)}, {"B.MOD", fs::perms(0644)}, {"C.MOD", fs::perms(0400)},
      {"D.MOD", fs::perms(0600)}, {"E.MOD", fs::perms(0000)}, {"KEEP.TXT", fs::perms(0644)},
  };
  for (const auto& m : modes) fs::permissions(root.write(m.name, "x"), m.perms);
  EXPECT_EQ(run("DEL *.MOD"),
            "Access denied - A.MOD\nAccess denied - C.MOD\nAccess denied - E.MOD\n");
  // One refusal is enough for level 1, although B.MOD and D.MOD were deleted.
  EXPECT_EQ(interpreter.errorLevel(), 1);
  EXPECT_EQ(tree(), (std::set<std::string>{"A.MOD", "C.MOD", "E.MOD", "KEEP.TXT"}));

  // For a single file the message repeats the path as typed; the pattern above gave bare names.
  EXPECT_EQ(run("DEL C:\\A.MOD"), "Access denied - C:\\A.MOD\n");
  EXPECT_EQ(interpreter.errorLevel(), 1);
  // The pipe supplies the answer and NUL swallows the refusals, so the error level is the one sign
  // left that files remain.
  EXPECT_EQ(run("ECHO Y | DEL C:\\*.* > NUL"), "");
  EXPECT_EQ(interpreter.errorLevel(), 1);
  EXPECT_EQ(tree(), (std::set<std::string>{"A.MOD", "C.MOD", "E.MOD"}));
}

// A file of another user that this process may not write is read-only to it, even in a
// folder where it could unlink it. Run as an unprivileged user in a child process.
TEST_F(InterpreterTest, DelRefusesAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the run to another user";
  constexpr uid_t kNobody = 65534;
  namespace fs = std::filesystem;
  // Everybody may write to the folder, so the system itself would let the other user unlink
  // THEIRS.MOD. The refusal can then come just from DEL's look at the file.
  fs::permissions(root.path(), fs::perms(0777));
  root.write("THEIRS.MOD", "theirs");  // root's, mode 0644
  fs::path mine = root.write("MINE.MOD", "mine");
  ASSERT_EQ(::chown(mine.c_str(), kNobody, kNobody), 0);
  // Opened before the fork, so parent and child share the file and the parent can read what the
  // child wrote.
  std::FILE* out = std::tmpfile();
  // A process that gives up root this way cannot take it back, so a child does it and the test run
  // keeps its rights.
  pid_t child = ::fork();
  if (child == 0) {
    std::FILE* in = testing::fileWith("");
    // The group goes first: after setuid the process would no longer be allowed to change it. If
    // either call fails, the child ends with 99, which cannot be mistaken for DEL's level 1.
    bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    if (dropped) interpreter.runLine("DEL *.MOD", fileno(in), fileno(out));
    // _exit does not flush stdio buffers, so this is done by hand. It also keeps the child from
    // running the exit handlers inherited from the test program.
    std::fflush(out);
    ::_exit(dropped ? interpreter.errorLevel() : 99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing::readAll(out), "Access denied - THEIRS.MOD\n");
  std::fclose(out);
  EXPECT_EQ(tree(), (std::set<std::string>{"THEIRS.MOD"}));
}

TEST_F(InterpreterTest, EchoYPipedIntoDelRemovesEveryFileSilently) {
  root.write("MODS/$ARC/A.MOD", "a");
  root.write("MODS/$ARC/B.TXT", "b");
  root.write("MODS/SONGS.ZIP", "z");
  // The redirection belongs to DEL, so its question goes to NUL while its answer comes through the
  // pipe.
  EXPECT_EQ(run("ECHO Y | DEL C:\\MODS\\$ARC\\*.* > NUL"), "");
  EXPECT_EQ(tree(), (std::set<std::string>{"MODS", "MODS/$ARC", "MODS/SONGS.ZIP"}));
  EXPECT_EQ(terminal.begun, 0);  // nothing reached the terminal
}

TEST_F(InterpreterTest, RenRenamesWithinTheDirectoryOfTheOldName) {
  root.write("MODS/SONG.MOD", "tune");
  root.write("MODS/TAKEN.MOD", "t");
  // The new name is a bare name and is joined to the folder of the old one, C:\MODS here, not to
  // the current directory.
  EXPECT_EQ(run("REN C:\\MODS\\SONG.MOD new.mod"), "");
  EXPECT_EQ(root.read("MODS/new.mod"), "tune");
  const std::string duplicate = "Duplicate file name or file not found\n";
  EXPECT_EQ(run("REN C:\\MODS\\NEW.MOD TAKEN.MOD"), duplicate);
  EXPECT_EQ(run("REN C:\\MODS\\GONE.MOD X.MOD"), duplicate);
  // A path as the new name is refused even though C:\X.MOD is free: REN does not move files.
  EXPECT_EQ(run("REN C:\\MODS\\NEW.MOD C:\\X.MOD"), "Invalid parameter\n");
  // Matched without regard to case, the new name is already there as new.mod, the very file being
  // renamed, so it must not count as a duplicate.
  EXPECT_EQ(run("REN C:\\MODS\\NEW.MOD NEW.MOD"), "");  // a change of case only
  EXPECT_EQ(root.read("MODS/NEW.MOD"), "tune");
  EXPECT_EQ(tree(), (std::set<std::string>{"MODS", "MODS/NEW.MOD", "MODS/TAKEN.MOD"}));
}

// A slash separates like a backslash: the file's own folder is the one acted on.
TEST_F(InterpreterTest, ForwardSlashSeparatesPathsForEveryCommand) {
  root.write("S/A.MOD", "up");
  root.write("S/D/A.MOD", "a");
  root.write("S/D/B.MOD", "b");
  const std::string duplicate = "Duplicate file name or file not found\n";
  // Cut at the last backslash alone, the folder would be S, where B.MOD is still free and the
  // rename would go through. The refusal shows that the search took place in S/D.
  EXPECT_EQ(run("REN C:\\S\\D/A.MOD B.MOD"), duplicate);
  EXPECT_EQ(root.read("S/D/B.MOD"), "b");
  EXPECT_EQ(run("REN S\\D/A.MOD C.MOD"), "");
  EXPECT_TRUE(exists("S/D/C.MOD"));
  EXPECT_EQ(run("REN S/D/C.MOD A.MOD"), "");

  std::string listing = run("DIR S\\D/*.MOD");
  // S/D holds A.MOD and B.MOD at this point and S just A.MOD, so a count of 2 tells which folder
  // was listed.
  EXPECT_NE(listing.find("2 file(s)"), std::string::npos) << listing;
  EXPECT_EQ(run("COPY S/D/B.MOD S/"), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("S/B.MOD"), "b");

  const std::string question = "All files in directory will be deleted!\nAre you sure (Y/N)?\n";
  // Typing n keeps the files while the question itself proves that the part after the slash was
  // read as *.*, or as the whole folder in the next line.
  EXPECT_EQ(run("DEL S\\D/*.*", "n\n"), question);
  EXPECT_EQ(run("DEL S/D/", "n\n"), question);
  // The pattern *.MOD is narrower than *.*, so there is no question. S/A.MOD and S/B.MOD must
  // outlive it.
  EXPECT_EQ(run("DEL C:\\S\\D/*.MOD"), "");
  EXPECT_EQ(tree(), (std::set<std::string>{"S", "S/A.MOD", "S/B.MOD", "S/D"}));
}

TEST_F(InterpreterTest, RenRefusesNewNamesOutsideTheFolderOrUnfitForAFile) {
  // Builds the folder anew for each case, so a rename that wrongly went through cannot change the
  // outcome of the next one.
  auto fill = [this] {
    std::filesystem::remove_all(root.path() / "MODS");
    root.write("MODS/SONG.MOD", "tune");
    root.write("MODS/.KEEP", "hidden");  // on the host only, no DOS name
    root.write("MODS/SUB/X", "");
    // An existence test that follows links finds nothing behind this one, yet the name is taken
    // and a rename onto it would replace the link.
    std::filesystem::create_symlink("gone", root.path() / "MODS/LINK.MOD");  // dangling
    return tree();
  };
  struct Case {
    const char* line;
    const char* message;
  };
  // The first four names carry a path, a drive or a wildcard and are invalid as parameters. The
  // others are single names that are reserved, unfit or taken; a device name stays reserved with
  // an extension, as con.txt shows.
  const Case cases[] = {
      {"REN C:\\MODS\\SONG.MOD SUB/X.MOD", "Invalid parameter\n"},
      {"REN C:\\MODS\\SONG.MOD ..\\X.MOD", "Invalid parameter\n"},
      {"REN C:\\MODS\\SONG.MOD D:X.MOD", "Invalid parameter\n"},
      {"REN C:\\MODS\\SONG.MOD X?.MOD", "Invalid parameter\n"},
      {"REN C:\\MODS\\SONG.MOD NUL", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD con.txt", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD ..", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD .", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD \"A\tB\"", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD .KEEP", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD SUB", "Duplicate file name or file not found\n"},
      {"REN C:\\MODS\\SONG.MOD LINK.MOD", "Duplicate file name or file not found\n"},
  };
  for (const auto& c : cases) {
    auto before = fill();
    EXPECT_EQ(run(c.line), c.message) << c.line;
    EXPECT_EQ(tree(), before) << c.line;
    EXPECT_EQ(root.read("MODS/.KEEP"), "hidden") << c.line;
  }
}

// The folder's names are kept while its time stays the same; a file made behind that is
// still never replaced.
TEST_F(InterpreterTest, RenNeverReplacesAFileTheListingHasNotSeen) {
  root.write("MODS/SONG.MOD", "tune");
  auto folder = root.path() / "MODS";
  auto settled = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  // The same time is set twice, here before DIR reads the folder and again after NEW.MOD is added.
  // The folder then looks unchanged, and the names kept from the DIR lack NEW.MOD.
  std::filesystem::last_write_time(folder, settled);
  run("DIR C:\\MODS");
  root.write("MODS/NEW.MOD", "unseen");
  std::filesystem::last_write_time(folder, settled);
  // The kept names would allow this, so the refusal has to come from a check against the disk at
  // the time of the rename.
  EXPECT_EQ(run("REN C:\\MODS\\SONG.MOD NEW.MOD"), "Duplicate file name or file not found\n");
  EXPECT_EQ(root.read("MODS/NEW.MOD"), "unseen");
  EXPECT_EQ(root.read("MODS/SONG.MOD"), "tune");
}

// A quoted "" names no file; taken as a path it would be the whole current directory.
TEST_F(InterpreterTest, EmptyFileArgumentsAreRefused) {
  auto fill = [this] {
    root.write("A.MOD", "a");
    root.write("B.MOD", "b");
    return tree();
  };
  const std::string notCopied = "File not found\n        0 file(s) copied\n";
  struct Case {
    const char* line;
    std::string output;
  };
  // COPY adds its count of 0 for an empty source and an empty destination alike. An empty name
  // does not exist, so IF NOT EXIST holds and its command runs.
  const Case cases[] = {
      {"DEL \"\"", "File not found\n"},
      {"COPY \"\" SUB.MOD", notCopied},
      {"COPY A.MOD \"\"", notCopied},
      {"REN \"\" C.MOD", "File not found\n"},
      {"REN A.MOD \"\"", "File not found\n"},
      {"TYPE \"\"", "File not found\n"},
      {"DIR \"\"", "File not found\n"},
      {"IF EXIST \"\" ECHO yes", ""},
      {"IF NOT EXIST \"\" ECHO no", "no\n"},
  };
  for (const auto& c : cases) {
    auto before = fill();
    // The y is there so that a DEL which took "" for the current directory would really delete,
    // instead of being stopped by its own question.
    EXPECT_EQ(run(c.line, "y\n"), c.output) << c.line;
    EXPECT_EQ(tree(), before) << c.line;
  }
}

// A name the shell quotes stands for one file: a quoted * or ? is no pattern. A typed
// destination or new name is one argument; a second one is refused before anything runs.
TEST_F(InterpreterTest, QuotedWildcardsAndExtraParametersTouchNothing) {
  const std::string notCopied = "File not found\n        0 file(s) copied\n";
  struct Case {
    const char* line;
    std::string output;
  };
  const Case cases[] = {
      {"DEL \"*.MOD\"", "File not found\n"},
      {"DEL \"C:\\?.MOD\"", "File not found\n"},
      {"COPY \"*.MOD\" C:\\OUT\\", notCopied},
      {"REN \"A.M?D\" C.MOD", "File not found\n"},
      {"IF EXIST \"*.MOD\" ECHO yes", ""},
      {"COPY A.MOD C:\\MY DEST\\", "Too many parameters\n"},
      {"REN A.MOD my new.mod", "Too many parameters\n"},
  };
  root.write("OUT/keep", "");
  for (const auto& c : cases) {
    // Both files are written again for each case, so every pattern would have something to hit if
    // its quotes were ignored.
    root.write("A.MOD", "a");
    root.write("B.MOD", "b");
    auto before = tree();
    EXPECT_EQ(run(c.line, "y\n"), c.output) << c.line;
    EXPECT_NE(interpreter.errorLevel(), 0) << c.line;
    EXPECT_EQ(tree(), before) << c.line;
  }
  // The same patterns unquoted, and a quoted name with a blank, still work.
  EXPECT_EQ(run("IF EXIST *.MOD ECHO yes"), "yes\n");
  root.write("MY DEST/keep", "");
  EXPECT_EQ(run("COPY A.MOD \"C:\\MY DEST\\\""), "        1 file(s) copied\n");
  EXPECT_EQ(root.read("MY DEST/A.MOD"), "a");
  EXPECT_EQ(run("DEL *.MOD"), "");
  EXPECT_FALSE(exists("A.MOD"));
}

TEST_F(InterpreterTest, CopyToNulDiscardsTheCopy) {
  root.write("A.MOD", "a");
  // The device is known in either case and with or without its colon. The copy still counts as one
  // file, but no entry called NUL may appear.
  for (const char* line : {"COPY A.MOD NUL", "copy A.MOD nul:"})
    EXPECT_EQ(run(line), "        1 file(s) copied\n") << line;
  EXPECT_EQ(tree(), (std::set<std::string>{"A.MOD"}));
}

// Pipe files and NUL are handed to a child as its input or output, never also as a
// descriptor of its own.
TEST_F(InterpreterTest, ChildrenInheritOnlyTheirStandardDescriptors) {
  // The plain run is the yardstick: it includes whatever ls opens for itself, so the test names no
  // fixed set of descriptors. A pipe file or NUL left open in the child would add a number to the
  // later listings.
  std::string alone = run("ls /proc/self/fd");
  // Guards the yardstick: if ls could not start, the same error text three times over would pass
  // as equal.
  ASSERT_NE(alone.find("0\n"), std::string::npos) << alone;
  EXPECT_EQ(run("ECHO x | ls /proc/self/fd"), alone);
  EXPECT_EQ(run("ls /proc/self/fd < NUL"), alone);
}

TEST_F(InterpreterTest, IfExistWritesHiOnlyWhenAPlainFileMatches) {
  root.write("FULL/SONG.MOD", "x");
  root.write("DIRS/SUB/SONG.MOD", "x");  // only a subdirectory directly inside
  std::filesystem::create_directory(root.path() / "EMPTY");
  EXPECT_EQ(run("if exist \\FULL\\*.* echo. > hi"), "");
  EXPECT_EQ(root.read("hi"), "\r\n");  // a new file takes the name as written
  EXPECT_EQ(run("del hi"), "");
  // Three ways to have no match: just a folder inside, nothing inside, no such folder. The
  // redirection belongs to the command behind the condition, so hi must not even be created empty.
  for (const char* dir : {"\\DIRS\\", "\\EMPTY\\", "\\NONE\\"}) {
    EXPECT_EQ(run(std::string("if exist ") + dir + "*.* echo. > hi"), "");
    EXPECT_FALSE(exists("hi")) << dir;
  }
  EXPECT_EQ(run("IF NOT EXIST \\NONE\\*.* ECHO gone"), "gone\n");
  EXPECT_EQ(run("IF NOT EXIST \\FULL\\SONG.MOD ECHO gone"), "");
  EXPECT_EQ(run("IF EXIST \\FULL\\SONG.MOD ECHO here"), "here\n");
  // A condition with no command behind it is an error even when it holds.
  EXPECT_EQ(run("IF EXIST \\FULL"), "Syntax error\n");
}

TEST_F(InterpreterTest, EchoForms) {
  struct Case {
    const char* line;
    const char* output;
  };
  // ECHO prints its text as typed: both blanks stay, quotes are kept, and a bar inside them starts
  // no pipe. A dot after the word is dropped and the rest printed, so nothing behind it gives an
  // empty line.
  const Case cases[] = {
      {"ECHO hello  world", "hello  world\n"},
      {"echo.", "\n"},
      {"ECHO.text", "text\n"},
      {"ECHO", "ECHO is on\n"},
      {"@ECHO \"a | b\"", "\"a | b\"\n"},
      {"ECHO one > NUL", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
  // The blank in front of > is not part of the text: the file holds first and a line end, without
  // a trailing blank.
  EXPECT_EQ(run("ECHO first > LOG.TXT"), "");
  EXPECT_EQ(run("ECHO second >> LOG.TXT"), "");
  EXPECT_EQ(root.read("LOG.TXT"), "first\r\nsecond\r\n");
}

TEST_F(InterpreterTest, ModeSetsRows) {
  struct Case {
    const char* line;
    int rows;
  };
  // The colon after the device is optional, the case is free, and blanks around the number are
  // accepted.
  const Case cases[] = {
      {"MODE CON: LINES=43", 43}, {"mode con lines=25", 25}, {"@MODE CON: LINES= 50 ", 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), "") << c.line;
    EXPECT_EQ(terminal.rows, c.rows) << c.line;
  }
  // The last case left 50 rows. Setting 0 makes a stray call visible, since a refused value must
  // not reach the terminal at all.
  terminal.rows = 0;
  EXPECT_NE(run("MODE CON: LINES=many"), "");
  EXPECT_EQ(terminal.rows, 0);
}

TEST_F(InterpreterTest, PromptCommands) {
  root.write("NOTE.TXT", "some\r\ntext");
  root.write("SUB/X", "");
  EXPECT_EQ(run("CD"), files.currentDirectory() + "\n");
  // TYPE passes the bytes through: the DOS line end stays as it is and none is added at the end,
  // unlike lines the interpreter writes itself.
  EXPECT_EQ(run("TYPE NOTE.TXT"), "some\r\ntext");
  EXPECT_EQ(run("TYPE NONE.TXT"), "File not found - NONE.TXT\n");
  std::string listing = run("DIR");
  // The name is padded to eight columns and a blank separates it from the extension: NOTE has four
  // letters, so five blanks precede TXT.
  EXPECT_NE(listing.find("NOTE     TXT"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SUB          "), std::string::npos) << listing;
  EXPECT_NE(listing.find("<DIR>"), std::string::npos) << listing;
  // The shell's interpreter never moves the working directory.
  auto here = std::filesystem::current_path();
  // This interpreter answers CD with a message instead of moving. The COMMAND.COM program does
  // move, in a process of its own.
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
  // The same interpreter has just reported five failures, so none of them may leave a redirection
  // or other state behind that spoils a later line.
  EXPECT_EQ(run("ECHO still here"), "still here\n");
}

// The error level is what the command run last left: 0, 1 for a built-in that failed
// or a program that could not start, or a program's own exit status.
TEST_F(InterpreterTest, TheErrorLevelIsThatOfTheCommandRunLast) {
  root.write("SONG.MOD", "tune");
  // Both batches contain one failing DEL. It comes last in FAILS, which gives 1, and first in
  // GOES, where the ECHO after it brings the level back to 0.
  root.write("FAILS.BAT", "@ECHO first\r\n@DEL NOPE.MOD\r\n");
  root.write("GOES.BAT", "@DEL NOPE.MOD\r\n@ECHO last\r\n");
  struct Case {
    const char* line;
    int level;
  };
  // The order counts: the third line makes COPY.MOD, REN turns it into OTHER.MOD and the last line
  // deletes that. Each of these expects 0 and would fail without the earlier one.
  const Case cases[] = {
      {"ECHO x", 0},
      {"DEL NOPE.MOD", 1},
      {"COPY SONG.MOD COPY.MOD", 0},
      {"COPY NOPE.MOD X.MOD", 1},
      {"COPY SONG.MOD C:\\NODIR\\", 1},
      {"COPY", 1},
      {"REN NOPE.MOD A.MOD", 1},
      {"REN COPY.MOD OTHER.MOD", 0},
      {"TYPE NOPE.MOD", 1},
      {"TYPE SONG.MOD", 0},
      {"DIR NOPE.MOD", 1},
      {"MODE CON: LINES=x", 1},
      {"NOSUCHPROGRAM", 1},
      {"ECHO x |", 1},
      {"ECHO x > C:\\NODIR\\F", 1},
      {"ECHO y | DEL NOPE.MOD", 1},
      {"DEL NOPE.MOD | ECHO y", 0},
      {"if exist SONG.MOD del NOPE.MOD", 1},
      {"FAILS", 1},
      {"GOES", 0},
      {"sh -c \"exit 9\"", 9},
      {"false", 1},
      {"DEL OTHER.MOD", 0},
  };
  for (const auto& c : cases) {
    run(c.line);
    EXPECT_EQ(interpreter.errorLevel(), c.level) << c.line;
  }
}

TEST_F(InterpreterTest, ExitEndsALineRunAndABatch) {
  // False tells the caller to stop reading lines. REM returns true, so the result reports EXIT and
  // not whether a command did something.
  EXPECT_FALSE(interpreter.runLine("EXIT", 0, fileno(stdout)));
  EXPECT_FALSE(interpreter.runLine("exit", 0, fileno(stdout)));
  EXPECT_TRUE(interpreter.runLine("REM nothing", 0, fileno(stdout)));
  std::FILE* out = std::tmpfile();
  EXPECT_FALSE(interpreter.runBatchText("@ECHO one\r\n@EXIT\r\n@ECHO two\r\n", 0, fileno(out)));
  // The line after @EXIT is not reached. The output ends in LF although it is a file here: DOS
  // line ends belong to files named in a redirection, not to the output passed in.
  EXPECT_EQ(testing::readAll(out), "one\n");
  std::fclose(out);
}

TEST_F(InterpreterTest, TerminalIsHandedOverOnlyForTerminalOutput) {
  run("ECHO x > NUL");
  // The root is empty, so the condition fails and nothing is written anywhere; that too must leave
  // the terminal alone.
  run("if exist \\*.* echo. > hi");
  EXPECT_EQ(terminal.begun, 0);
  run("ECHO x");
  run("ECHO y | DEL NOTHING.HERE");
  // One use for each of the last two lines. In the pipeline the y goes to DEL, and just DEL's
  // message reaches the terminal. The equal count of ends shows that it is given back after each
  // line.
  EXPECT_EQ(terminal.begun, 2);
  EXPECT_EQ(terminal.ended, 2);
}

TEST_F(InterpreterTest, BatchFileRunsLineByLineEchoingLinesWithoutAt) {
  root.write("GO.BAT", "@ECHO first\r\nECHO second\r\n:label\r\n\r\n@MODE CON: LINES= 43 \r\n");
  std::string output = run("GO");
  // The line without @ is shown behind the prompt, which is the current directory and >, before it
  // runs. The label and the empty line leave no trace, not even an echo.
  EXPECT_EQ(output, "first\n" + files.currentDirectory() + ">ECHO second\nsecond\n");
  EXPECT_EQ(terminal.rows, 43);
}

}  // namespace
}  // namespace zem
