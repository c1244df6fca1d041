// The swapper's cycle: batch file, shell, and again while the shell swaps out.
#include "platform/swapper.h"

#include <cstdio>
#include <cstdlib>

#include "platform/programs.h"

namespace zem {

namespace {

constexpr const char* kBatchFile = "ZSWAP.BAT";
constexpr const char* kSettingsFile = "VORIREVA.CFG";
constexpr int64_t kSwapCountOffset = 21;

// The quit leaves swapCount 0 in the settings file.
bool quitRecorded(DosFileSystem& files) {
  auto count = files.readAt(kSettingsFile, kSwapCountOffset, 1);
  return count && count->size() == 1 && (*count)[0] == 0;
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
    int status = runProgram(shell, {shell.string()}, ProgramIo{});
    if (!exitedCleanly(status)) return 1;
    if (!files.fileExists(kBatchFile) || quitRecorded(files)) return 0;
  }
}

int runSwapper() {
  const char* shell = std::getenv("VORIREVA_SHELL");
  if (!shell || !*shell) {
    std::fprintf(stderr, "ZEMSSWAP: VORIREVA_SHELL does not name the shell\n");
    return 1;
  }
  DosFileSystem files;
  PlainTerminalHost terminal;
  Interpreter interpreter(files, terminal);
  return runSwapCycle(files, interpreter, shell);
}

}  // namespace zem
