// Turning host folder arguments into DOS paths.
#include "platform/host_arguments.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

namespace zem {
namespace {

std::string lowerCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// -ns, -?, /? and its kin, /h and /ns are options whatever the host holds.
bool isDosOption(const std::string& arg) {
  if (arg.front() == '-') return true;
  if (arg.front() != '/') return false;
  std::string word = lowerCased(arg);
  return word.starts_with("/?") || word == "/h" || word == "/ns";
}

// C:\MUSIC, C:MODS and \MODS are DOS already.
bool looksLikeDosPath(const std::string& arg) {
  if (arg.find('\\') != std::string::npos) return true;
  return arg.size() >= 2 && arg[1] == ':' && std::isalpha(static_cast<unsigned char>(arg[0]));
}

bool namesHostEntry(const std::string& arg) {
  struct stat st{};
  return lstat(arg.c_str(), &st) == 0;
}

bool isHostPath(const std::string& arg) {
  return arg.find('/', 1) != std::string::npos || namesHostEntry(arg);
}

bool isHostDirectory(const std::string& arg) {
  struct stat st{};
  return stat(arg.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::string> typedHostPath(const std::string& typed) {
  const bool home = typed == "~" || typed.starts_with("~/");
  if (home) {
    const char* folder = std::getenv("HOME");
    return folder && *folder ? folder + typed.substr(1) : typed;
  }
  const bool host = typed.starts_with('/') || typed == "." || typed == ".." ||
                    typed.starts_with("./") || typed.starts_with("../");
  return host ? std::optional<std::string>(typed) : std::nullopt;
}

std::optional<std::string> hostArgumentToDos(const std::string& arg, DosFileSystem& fileSystem) {
  if (arg.empty() || isDosOption(arg) || looksLikeDosPath(arg)) return arg;
  if (!isHostPath(arg)) return arg;  // a DOS word, or a single /word taken as an option
  if (!isHostDirectory(arg)) return std::nullopt;
  return fileSystem.dosPath(arg);
}

}  // namespace zem
