// Program hand-over through execv.
#include "platform/handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/programs.h"

namespace zem {

void replaceProcess(const std::filesystem::path& hostProgram,
                    const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{hostProgram.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  // Taken only once argv is complete, since growing the vector could move the strings and leave
  // these pointers dangling.
  for (auto& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  // A successful exec discards unwritten stdio buffers.
  std::fflush(nullptr);
  restoreStartSignals();
  ::execv(hostProgram.c_str(), pointers.data());
  // Reached only when execv failed, because success never returns.
  std::fprintf(stderr, "Cannot start %s: %s\n", hostProgram.c_str(), std::strerror(errno));
  std::exit(1);
}

}  // namespace zem
