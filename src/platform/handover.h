// Program hand-over: the running program ends by becoming another one (execv), so its
// memory is released and the new program keeps the process, its terminal and its
// working directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zem {

// Replaces the process with `hostProgram`, argv[0] being its path and `arguments` after
// it, with default signal dispositions and the signal mask the process started with.
// When the program cannot be started, writes why on standard error and exits with 1.
[[noreturn]] void replaceProcess(const std::filesystem::path& hostProgram,
                                 const std::vector<std::string>& arguments);

}  // namespace zem
