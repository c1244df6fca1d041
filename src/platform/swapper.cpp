// The swapper's cycle: batch file, shell, and again while the shell swaps out.
#include "platform/swapper.h"

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/handover.h"
#include "platform/home_lock.h"
#include "platform/programs.h"

namespace zem {

namespace {

constexpr const char* kBatchFile = "ZSWAP.BAT";
constexpr const char* kSettingsFile = "VORIREVA.CFG";
constexpr int kCannotStartShell = 127;
constexpr int64_t kSwapCountOffset = 21;

// The quit leaves swapCount 0 in the settings file.
bool quitRecorded(DosFileSystem& files) {
  // A failed or empty read counts as no quit, so the batch file alone then decides.
  auto count = files.readAt(kSettingsFile, kSwapCountOffset, 1);
  return count && count->size() == 1 && (*count)[0] == 0;
}

// The exit status of a run that ended the cycle otherwise than cleanly.
int statusOf(int waitStatus) {
  // -1 is runProgram's sign of a failed start, not a wait status, so it is sorted out before the
  // macros; a shell killed by signal 9 gives 128 + 9 = 137.
  if (waitStatus == -1) return kCannotStartShell;
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 1;
}

}  // namespace

int runSwapCycle(DosFileSystem& files, Interpreter& interpreter,
                 const std::filesystem::path& shell) {
  for (;;) {
    auto batch = files.fileExists(kBatchFile) ? files.readFile(kBatchFile) : std::nullopt;
    if (!batch) return 0;
    if (!files.removeFile(kBatchFile)) {
      std::fprintf(stderr, "ZEMSSWAP: cannot delete %s\n", kBatchFile);
      return 1;
    }
    interpreter.runBatchText(*batch, 0, 1);
    ::setenv(kSwapperVariable, std::to_string(::getpid()).c_str(), 1);
    // The shell inherits the variable, so it must be set before this start for swapperWaits to
    // find its parent's id there.
    int status = runProgram(shell, {shell.string()}, ProgramIo{});
    if (!exitedCleanly(status)) return statusOf(status);
    if (!files.fileExists(kBatchFile) || quitRecorded(files)) return 0;
  }
}

int runSwapper() {
  adoptHomeLock();
  const char* shell = std::getenv(kShellVariable);
  if (!shell || !*shell) {
    std::fprintf(stderr, "ZEMSSWAP: VORIREVA_SHELL does not name the shell\n");
    return 1;
  }
  // A shell that was killed could not give the terminal back; the swapper does.
  termios modes{};
  // Saved before the cycle starts any program that could change the modes; with redirected input
  // nothing is restored later.
  bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &modes) == 0;
  DosFileSystem files;
  PlainTerminalHost host;
  Interpreter interpreter(files, host);
  int status = runSwapCycle(files, interpreter, shell);
  if (status != 0 && terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    // Resets colours and shows the cursor again, neither of which the saved modes cover.
    std::fputs("\x1b[0m\x1b[?25h\n", stdout);
    std::fflush(stdout);
  }
  return status;
}

bool swapperWaits() {
  // Programs started below the shell inherit the variable too, so its presence is not enough; the
  // parent's id must match.
  const char* swapper = std::getenv(kSwapperVariable);
  return swapper && std::to_string(::getppid()) == swapper;
}

void becomeSwapper(DosFileSystem& files) {
  std::error_code error;
  // The link names the running program whatever argv[0] says, and is read before the exec, after
  // which it would name the swapper.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  auto swapper = files.fileExists(kSwapperProgram) ? files.hostPath(kSwapperProgram) : std::nullopt;
  if (error || !swapper) {
    std::fprintf(stderr, "Cannot start %s\n", kSwapperProgram);
    return;
  }
  ::setenv(kShellVariable, self.c_str(), 1);
  replaceProcess(*swapper, {});
}

}  // namespace zem
