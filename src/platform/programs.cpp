// Finding outside programs and starting them with fork and execv.
#include "platform/programs.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/interpreter_text.h"

namespace zem {

namespace {

namespace fs = std::filesystem;

// The mask the process started with, taken before main so that later blocking by the
// shell is not handed on to children.
sigset_t startMask() {
  sigset_t mask;
  sigemptyset(&mask);
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}
const sigset_t kStartMask = startMask();

// Extensions DOS tries, in its order, for a name typed without one.
constexpr const char* kProgramExtensions[] = {".COM", ".EXE", ".BAT"};

// The programs of this project, delivered in the home directory. Only they read DOS
// paths; any other program, also one named by a DOS path, reads host paths.
constexpr const char* kDeliveredPrograms[] = {"COMMAND.COM", "ZEMSSWAP.COM", "ZEM.EXE",
                                              "ZEM32.EXE", "VOK.EXE"};

fs::path canonicalOrSelf(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path : canonical;
}

// Taken before main, so that a CD in COMMAND.COM does not move it.
const fs::path kStartFolder = canonicalOrSelf(fs::current_path());

bool isDeliveredProgram(const std::string& dosPath, const fs::path& hostPath) {
  std::string name = upperCase(namePart(dosPath));
  bool known = false;
  for (const char* delivered : kDeliveredPrograms) known = known || name == delivered;
  return known && canonicalOrSelf(hostPath.parent_path()) == homeFolder();
}

ProgramKind kindOf(const std::string& dosPath, const fs::path& hostPath) {
  std::string upper = upperCase(dosPath);
  bool batch = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".BAT") == 0;
  if (batch) return ProgramKind::Batch;
  return isDeliveredProgram(dosPath, hostPath) ? ProgramKind::Project : ProgramKind::Host;
}

std::optional<FoundProgram> dosFile(DosFileSystem& files, const std::string& path) {
  if (!files.fileExists(path)) return std::nullopt;
  auto host = files.hostPath(path);
  if (!host) return std::nullopt;
  return FoundProgram{kindOf(path, *host), *host};
}

bool hasExtension(const std::string& word) {
  return namePart(word).find('.') != std::string::npos;
}

bool isExecutableFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<fs::path> searchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(at, end - at);
    at = end + 1;
    fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

bool looksLikeDosPath(const std::string& text) {
  bool drive = text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
  return drive || text.find('\\') != std::string::npos;
}

void startChild(const fs::path& program, const std::vector<std::string>& argv, ProgramIo io,
                const fs::path& workingDirectory, pid_t caller) {
  restoreStartSignals();
  // The caller may have died before the request was in place; then nobody would kill us.
  if (io.endsWithCaller && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != caller))
    ::_exit(127);
  if (io.input != STDIN_FILENO) ::dup2(io.input, STDIN_FILENO);
  if (io.output != STDOUT_FILENO) ::dup2(io.output, STDOUT_FILENO);
  if (io.errors != STDERR_FILENO) ::dup2(io.errors, STDERR_FILENO);
  if (io.rows > 0) ::setenv(kRowsVariable, std::to_string(io.rows).c_str(), 1);
  if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
  std::vector<char*> pointers;
  for (const auto& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  ::execv(program.c_str(), pointers.data());
  ::_exit(127);
}

}  // namespace

fs::path homeFolder() {
  const char* exported = std::getenv(kHomeVariable);
  return exported && *exported ? canonicalOrSelf(exported) : kStartFolder;
}

void exportHomeFolder() { ::setenv(kHomeVariable, kStartFolder.c_str(), 1); }

void exportLastSongFile(const std::string& dosName) {
  ::setenv(kLastSongVariable, dosName.c_str(), 1);
}

std::optional<FoundProgram> findDosProgram(DosFileSystem& files, const std::string& word) {
  if (word.empty()) return std::nullopt;
  bool path = looksLikeDosPath(word);
  if (hasExtension(word)) return dosFile(files, word);
  for (const char* extension : kProgramExtensions)
    if (auto found = dosFile(files, word + extension)) return found;
  // A path without extension may also name a host file as it is.
  return path ? dosFile(files, word) : std::nullopt;
}

std::optional<FoundProgram> findHostProgram(const std::string& word) {
  if (word.empty() || word.find_first_of("/\\:") != std::string::npos) return std::nullopt;
  std::string lower = word;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& name : {word, lower})
    if (auto found = searchPath(name)) return FoundProgram{ProgramKind::Host, *found};
  return std::nullopt;
}

std::vector<std::string> hostArguments(DosFileSystem& files,
                                       const std::vector<std::string>& arguments) {
  std::vector<std::string> result;
  for (const auto& argument : arguments) {
    std::optional<fs::path> host;
    if (looksLikeDosPath(argument)) {
      host = files.hostPath(argument);
      if (!host) host = files.hostPathForNew(argument);
    }
    result.push_back(host ? host->string() : argument);
  }
  return result;
}

void restoreStartSignals() {
  for (int number = 1; number < NSIG; ++number) ::signal(number, SIG_DFL);
  sigprocmask(SIG_SETMASK, &kStartMask, nullptr);
}

int runProgram(const fs::path& program, const std::vector<std::string>& argv, ProgramIo io,
               const fs::path& workingDirectory) {
  if (!isExecutableFile(program)) return -1;
  // Like a DOS program, the child owns Ctrl-C while it runs; the caller waits it out.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t caller = ::getpid();
  pid_t child = ::fork();
  if (child == 0) startChild(program, argv, io, workingDirectory, caller);
  int status = -1;
  if (child > 0) {
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return status;
}

bool exitedCleanly(int status) {
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zem
