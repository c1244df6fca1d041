// Turning host folder arguments into DOS paths.
#include "platform/host_arguments.h"

#include <sys/stat.h>

#include <cctype>

namespace zem {
namespace {

// "/" with one or two characters is an option word (/?, /h, /ns), never a folder; so is
// anything starting with "-" or "/?".
bool isOptionWord(const std::string& arg) {
  if (arg.front() == '-') return true;
  if (arg.front() != '/') return false;
  if (arg.size() > 1 && arg[1] == '?') return true;
  return arg.size() > 1 && arg.size() <= 3 && arg.find('/', 1) == std::string::npos;
}

// C:\MUSIC, C:MODS and \MODS are DOS already.
bool looksLikeDosPath(const std::string& arg) {
  if (arg.find('\\') != std::string::npos) return true;
  return arg.size() >= 2 && arg[1] == ':' && std::isalpha(static_cast<unsigned char>(arg[0]));
}

bool isHostDirectory(const std::string& arg) {
  struct stat st{};
  return stat(arg.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string hostArgumentToDos(const std::string& arg, DosFileSystem& fileSystem) {
  if (arg.empty() || isOptionWord(arg) || looksLikeDosPath(arg)) return arg;
  if (!isHostDirectory(arg)) return arg;
  return fileSystem.dosPath(arg).value_or(arg);
}

}  // namespace zem
