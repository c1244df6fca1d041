// Running command lines: pipes through temporary files, redirections, IF, built-ins and
// outside programs, with the terminal handed over only when a command needs it.
#include "platform/interpreter.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/archivers.h"
#include "platform/interpreter_builtins.h"
#include "platform/interpreter_session.h"
#include "platform/programs.h"
#include "platform/interpreter_text.h"

namespace zem {

namespace {

// Closes a descriptor the command opened for itself, at the end of its scope.
struct OwnedFd {
  int fd = -1;
  ~OwnedFd() {
    if (fd >= 0) ::close(fd);
  }
};

// Returns -1 when the path can't be resolved or the open fails, and the caller reports both alike.
// The device name is tested before any path lookup, so redirecting to it creates no file.
int openTarget(DosFileSystem& files, const Redirection& redirection) {
  if (isNulDevice(redirection.target)) {
    int access = redirection.kind == Redirection::Kind::Input ? O_RDONLY : O_WRONLY;
    return ::open("/dev/null", access | O_CLOEXEC);
  }
  if (redirection.kind == Redirection::Kind::Input) {
    auto host = files.hostPath(redirection.target);
    return host ? ::open(host->c_str(), O_RDONLY | O_CLOEXEC) : -1;
  }
  auto host = files.hostPathForNew(redirection.target);
  if (!host) return -1;
  // Append keeps the bytes already in the file and adds after them; a plain output redirection
  // empties an existing file as soon as it is opened, before the command runs.
  int mode = redirection.kind == Redirection::Kind::Append ? O_APPEND : O_TRUNC;
  return ::open(host->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0666);
}

// The stage after "IF [NOT] EXIST path": its raw text from the command word on.
CommandStage innerStage(const CommandStage& stage, size_t firstWord) {
  CommandStage inner;
  // The cut falls at the end of the word before the command, so firstWord must be at least 1. For
  // "IF EXIST A.TXT DEL B.TXT" firstWord is 3 and the new raw text is " DEL B.TXT". The words are
  // split again because their rawEnd offsets must count from this shorter text.
  inner.raw = stage.raw.substr(stage.words[firstWord - 1].rawEnd);
  inner.words = splitWords(inner.raw);
  inner.redirections = stage.redirections;
  return inner;
}

// The level a built-in or the interpreter itself leaves after an error it reported.
constexpr int kFailedLevel = 1;

// A program's wait status as an error level.
int errorLevelOf(int waitStatus) {
  // -1 is no wait status but the mark of a program that could not be run, so it is sorted out
  // before the W macros see it.
  if (waitStatus == -1) return kFailedLevel;
  // A program ended by signal 9 gives 137.
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : kFailedLevel;
}

bool anyPlainFileMatches(DosFileSystem& files, const std::string& path) {
  if (path.empty()) return false;
  if (hasWildcard(path)) return files.anyPlainFile(path);
  return files.fileExists(path);
}

}  // namespace

// --- reading and writing -------------------------------------------------------------

std::optional<std::string> readLineFrom(int fd) {
  std::string line;
  bool any = false;
  char c;
  for (;;) {
    // One byte at a time, so nothing past the newline is taken: the same descriptor may next be
    // read by a child program or by the following line's command.
    ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    any = true;
    if (c == '\n') break;
    if (c != '\r') line += c;
  }
  // An empty line gives an empty string, the end of the input gives nothing. A last line without a
  // newline still counts as a line.
  if (!any) return std::nullopt;
  return line;
}

// Goes on after a short write until all bytes are out. An error ends it silently, with the rest
// unwritten.
void writeAllTo(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

void CommandContext::write(const std::string& text) {
  // The terminal is claimed at the first output that really goes there, so a command that prints
  // nothing or writes to a file doesn't claim it here.
  if (io.toTerminal) session.useTerminal();
  writeAllTo(io.output, text);
}

void CommandContext::writeLine(const std::string& text) {
  write(text + (io.crlf ? "\r\n" : "\n"));
}

std::optional<std::string> CommandContext::readLine() { return readLineFrom(io.input); }

// --- the session ---------------------------------------------------------------------

void Interpreter::Session::useTerminal() {
  // The flag keeps begin and end paired: however many writes and programs a line has, the host
  // hears of one begin, and of an end only after a begin.
  if (terminalInUse) return;
  terminalInUse = true;
  terminal.beginTerminalUse();
}

void Interpreter::Session::releaseTerminal() {
  if (!terminalInUse) return;
  terminalInUse = false;
  terminal.endTerminalUse();
}

std::string Interpreter::Session::prompt() { return files.currentDirectory() + ">"; }

// False means that EXIT was run, not that the command failed; failures show only in errorLevel. An
// empty line leaves the level of the command before it.
bool Interpreter::Session::runLine(const std::string& line, CommandIo io) {
  CommandLine parsed = parseCommandLine(line);
  if (parsed.stages.empty()) return true;
  if (parsed.syntaxError) {
    CommandContext{*this, io}.writeLine("Syntax error");
    errorLevel = kFailedLevel;
    return true;
  }
  return runPipeline(parsed, io);
}

// DOS pipes: each stage runs to its end into a temporary file, which the next one reads.
bool Interpreter::Session::runPipeline(const CommandLine& line, CommandIo io) {
  bool going = true;
  std::FILE* previous = nullptr;
  for (size_t i = 0; i < line.stages.size() && going; ++i) {
    CommandIo stageIo = io;
    if (previous) stageIo.input = fileno(previous);
    std::FILE* next = nullptr;
    if (i + 1 < line.stages.size()) {
      next = std::tmpfile();
      if (!next) {
        CommandContext{*this, io}.writeLine("Intermediate file error during pipe");
        errorLevel = kFailedLevel;
        break;
      }
      // A stage gets it as its input or output; no other child may inherit it.
      ::fcntl(fileno(next), F_SETFD, FD_CLOEXEC);
      stageIo.output = fileno(next);
      stageIo.toTerminal = false;
      stageIo.crlf = false;
    }
    // After EXIT the remaining stages are skipped, but the files are still handed on below, so the
    // close after the loop gets the last one.
    going = runStage(line.stages[i], stageIo);
    if (previous) std::fclose(previous);
    previous = next;
    // The stage wrote through this same descriptor and left its offset at the end; without the
    // rewind the next stage would read nothing.
    if (previous) ::lseek(fileno(previous), 0, SEEK_SET);
  }
  if (previous) std::fclose(previous);
  return going;
}

bool Interpreter::Session::runStage(const CommandStage& stage, CommandIo io) {
  // IF decides before the redirections are opened, so a false test creates no file.
  if (upperCase(stage.words[0].text) == "IF") return runIf(stage, io);

  // Sized once and never grown: copying an OwnedFd would close its descriptor twice. The
  // descriptors stay open until this method returns, after the built-in or program has finished,
  // and close on the error return as well.
  std::vector<OwnedFd> opened(stage.redirections.size());
  for (size_t i = 0; i < stage.redirections.size(); ++i) {
    const Redirection& redirection = stage.redirections[i];
    bool input = redirection.kind == Redirection::Kind::Input;
    opened[i].fd = openTarget(files, redirection);
    if (opened[i].fd < 0) {
      // Redirections take effect from left to right, so this message goes wherever an earlier
      // output redirection of the same stage already points.
      CommandContext{*this, io}.writeLine(input ? "File not found" : "File creation error");
      errorLevel = kFailedLevel;
      return true;
    }
    if (input) {
      io.input = opened[i].fd;
    } else {
      io.output = opened[i].fd;
      io.toTerminal = false;
      io.crlf = !isNulDevice(redirection.target);
    }
  }
  // Built-ins are looked up first, so a program file with the same name is not reached.
  if (Builtin builtin = findBuiltin(stage.words[0].text)) {
    CommandContext context{*this, io};
    BuiltinResult result = builtin(context, stage);
    // EXIT leaves the error level of the command before it.
    if (result == BuiltinResult::Exit) return false;
    errorLevel = result == BuiltinResult::Failed ? kFailedLevel : 0;
    return true;
  }
  return runOutside(stage, io);
}

// IF [NOT] EXIST path command: true when at least one plain file matches the path.
bool Interpreter::Session::runIf(const CommandStage& stage, CommandIo io) {
  size_t at = 1;
  bool negate = stage.words.size() > at && upperCase(stage.words[at].text) == "NOT";
  if (negate) ++at;
  bool exist = stage.words.size() > at && upperCase(stage.words[at].text) == "EXIST";
  // From EXIST on, three words are needed: EXIST, the path and a command. In "IF NOT EXIST A.TXT
  // DEL B.TXT" at is 2, so at least 5 words must be there; the path is word 3 and the command
  // starts at word 4.
  if (!exist || stage.words.size() < at + 3) {
    CommandContext{*this, io}.writeLine("Syntax error");
    errorLevel = kFailedLevel;
    return true;
  }
  const CommandWord& path = stage.words[at + 1];
  // A wildcard that stood in quotes matches no file, so the test is false without NOT and true
  // with it.
  bool matches = !path.quotedWildcard && anyPlainFileMatches(files, path.text);
  // A test that doesn't hold is no failure: nothing runs and the error level stays.
  if (matches == negate) return true;
  // Going back through runStage opens the redirections now and lets the command be another IF.
  return runStage(innerStage(stage, at + 2), io);
}

bool Interpreter::Session::runBatch(const std::string& text, CommandIo io) {
  size_t end = text.find('\x1a');  // a DOS end-of-file mark ends the batch
  std::string body = text.substr(0, end);
  size_t at = 0;
  while (at < body.size()) {
    size_t lineEnd = body.find('\n', at);
    if (lineEnd == std::string::npos) lineEnd = body.size();
    std::string line = body.substr(at, lineEnd - at);
    // Steps over the newline; after a last line without one this lands past the end and stops the
    // loop.
    at = lineEnd + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = trimRight(line);
    size_t first = trimmed.find_first_not_of(" \t");
    if (first == std::string::npos || trimmed[first] == ':') continue;  // blank or label
    // Echoed before it runs, so a line that turns echo off is still shown itself. The prompt is
    // built anew for each line because CD may have moved the directory.
    if (echoOn && trimmed[first] != '@') CommandContext{*this, io}.writeLine(prompt() + trimmed);
    if (!runLine(line, io)) return false;
  }
  return true;
}

// Looks the name up in a fixed order: a program on the DOS drives, then an archiver, then a host
// program. An earlier match hides the later ones.
bool Interpreter::Session::runOutside(const CommandStage& stage, CommandIo io) {
  CommandContext context{*this, io};
  std::vector<std::string> words;
  for (const auto& word : stage.words) words.push_back(word.text);
  const std::string& name = words[0];
  ProgramIo programIo{io.input, io.output, terminal.rows()};

  auto program = findDosProgram(files, name);
  if (program && program->kind == ProgramKind::Batch) {
    auto text = files.readFile(files.dosPath(program->hostPath).value_or(name));
    // Runs within the same session, so a batch started from another returns to the line after it,
    // an echo setting made inside stays in force, and EXIT ends both.
    if (text) return runBatch(*text, io);
    errorLevel = kFailedLevel;
    return true;
  }
  if (!program && isArchiverName(name)) {
    useTerminal();
    errorLevel = errorLevelOf(runArchiver(files, words, programIo,
                                          [&](const std::string& text) { context.writeLine(text); }));
    return true;
  }
  if (!program) program = findHostProgram(name);
  if (!program) {
    context.writeLine("Bad command or file name");
    errorLevel = kFailedLevel;
    return true;
  }
  std::vector<std::string> arguments(words.begin() + 1, words.end());
  // Only host programs get their arguments converted; a DOS program receives the words as they
  // were parsed.
  if (program->kind == ProgramKind::Host) arguments = hostArguments(files, arguments);
  std::vector<std::string> argv{program->hostPath.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  useTerminal();  // a child may use the terminal whatever its output is
  int status = runProgram(program->hostPath, argv, programIo);
  if (status == -1) context.writeLine("Bad command or file name");
  errorLevel = errorLevelOf(status);
  return true;
}

// --- the interpreter -----------------------------------------------------------------

Interpreter::Interpreter(DosFileSystem& files, TerminalHost& terminal,
                         InterpreterOptions options)
    : session_(new Session{files, terminal, options}) {}

// Defined here because the header only declares Session, and unique_ptr needs the full type to
// delete it.
Interpreter::~Interpreter() = default;

int Interpreter::runCommand(const std::string& line) {
  session_->runLine(line, CommandIo{});
  session_->releaseTerminal();
  return session_->errorLevel;
}

// A failed line claims the terminal even if it printed nothing there, so that the hold comes
// between a begin and an end.
int Interpreter::runCommandHeld(const std::string& line) {
  session_->runLine(line, CommandIo{});
  if (session_->errorLevel != 0) {
    session_->useTerminal();
    session_->terminal.holdFailedOutput();
  }
  session_->releaseTerminal();
  return session_->errorLevel;
}

bool Interpreter::runLine(const std::string& line, int input, int output) {
  bool going = session_->runLine(line, CommandIo{input, output, true, false});
  session_->releaseTerminal();
  return going;
}

// The terminal is released once after the whole batch, not between its lines.
bool Interpreter::runBatchText(const std::string& text, int input, int output) {
  bool going = session_->runBatch(text, CommandIo{input, output, true, false});
  session_->releaseTerminal();
  return going;
}

int Interpreter::errorLevel() const { return session_->errorLevel; }

void Interpreter::runPrompt(int input, int output) {
  CommandIo io{input, output, true, false};
  for (;;) {
    // Written straight to the descriptor, since going through CommandContext would claim the
    // terminal merely to show the prompt.
    writeAllTo(output, session_->prompt());
    auto line = readLineFrom(input);
    if (!line) {
      writeAllTo(output, "\n");
      return;
    }
    bool going = session_->runLine(*line, io);
    // Released before the EXIT test, so leaving the prompt also gives the terminal back.
    session_->releaseTerminal();
    if (!going) return;
    writeAllTo(output, "\n");
  }
}

}  // namespace zem

namespace zem {

// The count is kept even when no terminal is there to resize, and rows() passes it to programs
// started later. The check keeps the escape sequence out of a file or pipe; for 50 rows it asks
// for 50 by 80.
void PlainTerminalHost::setRows(int rows) {
  rows_ = rows;
  if (::isatty(STDOUT_FILENO)) writeAllTo(STDOUT_FILENO, "\x1b[8;" + std::to_string(rows) + ";80t");
}

}  // namespace zem
