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
  Project,  // one of the project's programs in the home directory: gets DOS arguments
  Batch,    // a .BAT file, run by the interpreter
  Host,     // any other program, through a DOS path or the host PATH: gets host paths
};

// The home directory of the shell, where its own programs are delivered: kHomeVariable
// when set, else the directory this process started in.
inline constexpr const char* kHomeVariable = "VORIREVA_HOME";
std::filesystem::path homeFolder();
// The shell calls this at start, so that every program started below it (also from a
// COMMAND.COM that changed its directory) knows the home.
void exportHomeFolder();

// Where a player started below the shell notes the song it was playing when it ended: a
// DOS name in its current directory. Unset, as for a player started on its own, no note.
inline constexpr const char* kLastSongVariable = "ZEM_LAST_SONG";
void exportLastSongFile(const std::string& dosName);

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

// The text rows a started program should draw in (25, 43 or 50): what the last
// MODE CON: LINES=n or the shell's launch set, whatever size the terminal itself has.
inline constexpr const char* kRowsVariable = "VORIREVA_ROWS";

struct ProgramIo {
  int input = 0;
  int output = 1;
  int rows = 0;  // given to the program in kRowsVariable; 0 keeps what it inherited
  int errors = 2;  // its standard error
  // Killed when the process that started it ends, however it ends: a tool whose work
  // only that process could finish (an extraction into a staging folder). The thread
  // that starts it counts as that process, so start it from one that outlives it.
  bool endsWithCaller = false;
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
