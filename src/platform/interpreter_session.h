// The interpreter's inner state and the context one command runs in: where it reads,
// where it writes and which line end its output takes.
#pragma once

#include <optional>
#include <string>

#include "platform/command_line.h"
#include "platform/interpreter.h"

namespace zem {

struct CommandIo {
  int input = 0;
  int output = 1;
  bool toTerminal = true;  // output is the interpreter's own terminal
  bool crlf = false;       // files get DOS line ends, the terminal and pipes LF
};

struct Interpreter::Session {
  DosFileSystem& files;
  TerminalHost& terminal;
  InterpreterOptions options;
  bool echoOn = true;
  bool terminalInUse = false;
  int errorLevel = 0;

  // Calls beginTerminalUse once per command line.
  void useTerminal();
  void releaseTerminal();

  // Each returns false once EXIT was run.
  bool runLine(const std::string& line, CommandIo io);
  bool runPipeline(const CommandLine& line, CommandIo io);
  bool runStage(const CommandStage& stage, CommandIo io);
  bool runIf(const CommandStage& stage, CommandIo io);
  bool runBatch(const std::string& text, CommandIo io);
  // Anything that is not a built-in: a batch file, an archiver or a program.
  bool runOutside(const CommandStage& stage, CommandIo io);
  std::string prompt();
};

// What a built-in command sees.
struct CommandContext {
  Interpreter::Session& session;
  CommandIo io;

  DosFileSystem& files() { return session.files; }
  void write(const std::string& text);
  void writeLine(const std::string& text);
  // One line of input without its line end; nothing at the end of the input.
  std::optional<std::string> readLine();
};

// Reads one line from a descriptor byte by byte, so nothing after it is consumed.
std::optional<std::string> readLineFrom(int fd);
void writeAllTo(int fd, const std::string& bytes);

}  // namespace zem
