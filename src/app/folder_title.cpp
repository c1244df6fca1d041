/*
 * The title starts from the DOS path and gains the host path in brackets only when the two
 * disagree. Both paths are split into names and compared from the last name backwards, because the
 * host path may have leading folders that the DOS path lacks.
 */
#include "app/folder_title.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace zem {

namespace {

// Empty parts are dropped, so "\MODS\" gives just MODS and "\" gives nothing.
std::vector<std::string> components(std::string_view path, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(separator, start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string upper(std::string text) {
  // The cast matters: toupper is undefined for a negative char other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Every folder name of the DOS path, read from its end, is its host name in capitals.
bool namesItsHostFolder(const std::string& dosFolder, const std::string& hostFolder) {
  std::string_view dos = dosFolder;
  if (dos.size() >= 2 && dos[1] == ':') dos.remove_prefix(2);
  const std::vector<std::string> dosNames = components(dos, '\\');
  const std::vector<std::string> hostNames = components(hostFolder, '/');
  // This also keeps the host index below from wrapping under zero.
  if (hostNames.size() < dosNames.size()) return false;
  for (size_t i = 1; i <= dosNames.size(); ++i)
    if (dosNames[dosNames.size() - i] != upper(hostNames[hostNames.size() - i])) return false;
  return true;
}

}  // namespace

std::string folderTitle(const std::string& dosFolder, const std::optional<std::string>& hostFolder) {
  std::string title = dosFolder;
  if (hostFolder && !namesItsHostFolder(dosFolder, *hostFolder)) title += " (" + *hostFolder + ")";
  return title + " - ZEM Shell";
}

}  // namespace zem
