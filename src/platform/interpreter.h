// The command interpreter: runs DOS command lines, batch files and the interactive prompt
// over the DOS drives. Built-in commands act on the disk directly; any other first word is
// an outside program (programs.h). Stages joined by "|" run one after the other, each
// reading what the previous one wrote, as DOS pipes do.
#pragma once

#include <memory>
#include <string>

#include "platform/command_runner.h"
#include "platform/dos_file_system.h"

namespace zem {

// What the interpreter needs from whoever owns the terminal.
class TerminalHost {
 public:
  virtual ~TerminalHost() = default;
  // Before the first output to the terminal or the first child program of a command line.
  virtual void beginTerminalUse() = 0;
  // After that command line, when beginTerminalUse was called for it.
  virtual void endTerminalUse() = 0;
  // MODE CON: LINES=n.
  virtual void setRows(int rows) = 0;
  // Before endTerminalUse, for a held line that failed: the user reads its output first.
  virtual void holdFailedOutput() {}
  // The rows the screen has now, told to the programs a command starts; 0 when unknown,
  // so they keep what they inherited.
  virtual int rows() const { return 0; }
};

// Leaves the terminal as it is; setRows asks an xterm-like terminal for 80 x n when
// standard output is a terminal.
class PlainTerminalHost : public TerminalHost {
 public:
  void beginTerminalUse() override {}
  void endTerminalUse() override {}
  void setRows(int rows) override;
  int rows() const override { return rows_; }

 private:
  int rows_ = 0;
};

struct InterpreterOptions {
  // Only COMMAND.COM, running as its own process, may move its working directory with CD;
  // the shell's current directory never changes.
  bool mayChangeDirectory = false;
};

class Interpreter : public CommandRunner {
 public:
  Interpreter(DosFileSystem& files, TerminalHost& terminal, InterpreterOptions options = {});
  ~Interpreter() override;

  // One line from the shell: standard input and output, terminal hand-over around it.
  int runCommand(const std::string& line) override;
  int runCommandHeld(const std::string& line) override;

  // One line with the given input and output descriptors; false once EXIT was run.
  bool runLine(const std::string& line, int input, int output);
  // A batch file's lines, each echoed unless it begins with "@"; false once EXIT was run.
  bool runBatchText(const std::string& text, int input, int output);
  // The prompt: shows "C:\DIR>", runs each line read from `input`, returns on EXIT or at
  // the end of the input.
  void runPrompt(int input, int output);

  // The error level the last command left, as DOS keeps it: 0 after success, 1 after a
  // built-in that failed or a program that could not start, else the program's exit
  // status (128 + the signal for one that was killed). For a pipe or a batch file, its
  // last command's.
  int errorLevel() const;

  struct Session;

 private:
  std::unique_ptr<Session> session_;
};

}  // namespace zem
