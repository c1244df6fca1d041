// Outside programs: finding the program a command word names, as DOS does, and starting
// it with fork and exec and an argument vector (never through a host shell).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_file_system.h"

namespace zem {

enum class ProgramKind {
  Project,  // a .COM, .EXE or other file found through the DOS drives: gets DOS arguments
  Batch,    // a .BAT file, run by the interpreter
  Host,     // found on the host PATH: gets host paths for DOS path arguments
};

struct FoundProgram {
  ProgramKind kind = ProgramKind::Host;
  std::filesystem::path hostPath;
};

// A DOS path (with or without extension), or a name in the current directory trying
// .COM, .EXE and .BAT.
std::optional<FoundProgram> findDosProgram(DosFileSystem& files, const std::string& word);
// The host PATH: the name as typed, then lower-cased. Names with a path are not searched.
std::optional<FoundProgram> findHostProgram(const std::string& word);

// Each argument that is a DOS path (a drive or a backslash in it) of an existing entry or
// of a new entry in an existing directory becomes that host path; the rest stay.
std::vector<std::string> hostArguments(DosFileSystem& files,
                                       const std::vector<std::string>& arguments);

struct ProgramIo {
  int input = 0;
  int output = 1;
};

// Starts `program` with `argv` (argv[0] included), default signal dispositions and the
// signal mask the process started with, optionally in another working directory, and
// waits for it. The wait status as waitpid gives it, or -1 when it could not start.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& argv,
               ProgramIo io, const std::filesystem::path& workingDirectory = {});

// Default dispositions for every signal and the mask the process started with, as a
// program about to be started should find them.
void restoreStartSignals();

// True when a wait status from runProgram is a normal exit with status 0.
bool exitedCleanly(int status);

}  // namespace zem
