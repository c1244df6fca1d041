/*
 * Works on the text of a path alone, cutting at or adding backslashes without asking whether the
 * folder exists.
 */
#include "catalogue/folder_paths.h"

namespace zem {

std::optional<std::string> parentDirectory(std::string_view folder) {
  // Without this, rfind would find the closing backslash and give the folder as its own parent.
  if (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  const size_t slash = folder.rfind('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  return std::string(folder.substr(0, slash + 1));
}

std::string childDirectory(std::string_view folder, std::string_view name) {
  if (name == "..") return parentDirectory(folder).value_or(std::string(folder));
  std::string child(folder);
  if (child.empty() || child.back() != '\\') child += '\\';
  return child + std::string(name) + '\\';
}

}  // namespace zem
