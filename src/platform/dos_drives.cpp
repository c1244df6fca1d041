// Drive letters over host folders, and host paths located on them.
#include "platform/dos_drives.h"

#include <limits.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/dos_file_system.h"

namespace zem {
namespace {

// Empty parts are dropped, so leading, doubled and trailing slashes do not matter: "//srv/c/"
// gives {"srv", "c"}, and "/" gives an empty list.
std::vector<std::string> splitHostPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c != '/') {
      part += c;
      continue;
    }
    if (!part.empty()) parts.push_back(part);
    part.clear();
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A lone "/" stays, so the host root never turns into an empty string.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> realHostPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

// The host components of `path` below `root`, when `root` holds it.
std::optional<std::vector<std::string>> componentsBelow(const std::string& path,
                                                        const std::string& root) {
  // "/" already ends in the separator that the test below looks for after the root, so it needs a
  // case of its own.
  if (root == "/") return splitHostPath(path);
  if (path == root) return std::vector<std::string>{};
  // The slash after the prefix keeps a root on whole components: "/srv/c" holds "/srv/c/x" but not
  // "/srv/cd".
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    return splitHostPath(path.substr(root.size()));
  }
  return std::nullopt;
}

std::string workingDirectoryText() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

}  // namespace

std::string absoluteHostPath(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  return withoutTrailingSlash(absolute.lexically_normal().string());
}

DosDrives::DosDrives(const std::map<char, std::filesystem::path>& map) {
  for (const auto& [letter, root] : map) {
    auto absolute = absoluteHostPath(root);
    // A root that cannot be resolved, such as a folder not there yet, is its own canonical form.
    // Keys are upper case; of 'C' and 'c' in one map, 'c' comes later and wins.
    drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = {
        absolute, realHostPath(absolute).value_or(absolute)};
  }
}

std::optional<DosLocation> DosDrives::locateMapped(const std::string& path) const {
  std::optional<DosLocation> best;
  for (const auto& [letter, drive] : drives_) {
    for (const auto* root : {&drive.root, &drive.canonical}) {
      auto below = componentsBelow(path, *root);
      // Only a strictly longer root replaces the best: with C on "/srv" and D on "/srv/c",
      // "/srv/c/x" lies on D as {"x"}. On a tie the earlier letter stays.
      if (!below || (best && best->root.size() >= root->size())) continue;
      best = DosLocation{letter, *root, *below};
    }
  }
  return best;
}

// Gives 0 when C to Z are all mapped; A and B are never handed out.
char DosDrives::firstFreeLetter() const {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (!drives_.count(letter)) return letter;
  }
  return 0;
}

const DosLocation& DosDrives::working() {
  auto text = workingDirectoryText();
  if (workingKnown_ && text == workingText_) return working_;
  workingText_ = text;
  workingKnown_ = true;
  // Cleared first, so that a letter lent to an earlier unmapped directory stops answering once a
  // drive holds the new one.
  fallbackDrive_ = 0;
  if (auto mapped = locateMapped(text)) {
    working_ = *mapped;
  } else {
    fallbackDrive_ = firstFreeLetter();
    working_ = DosLocation{fallbackDrive_, "/", splitHostPath(text)};
  }
  return working_;
}

std::optional<std::string> DosDrives::root(char letter) {
  if (auto it = drives_.find(letter); it != drives_.end()) return it->second.root;
  // Called for its effect on `fallbackDrive_`, which may be out of date after a change of
  // directory.
  working();
  if (letter != 0 && letter == fallbackDrive_) return std::string("/");
  return std::nullopt;
}

std::optional<DosLocation> DosDrives::locate(const std::string& hostPath) {
  if (auto mapped = locateMapped(hostPath)) return mapped;
  // Links are resolved only after the path as written has matched no drive; a path that does not
  // exist skips this step.
  if (auto real = realHostPath(hostPath)) {
    if (auto mapped = locateMapped(*real)) return mapped;
  }
  working();
  if (fallbackDrive_ == 0) return std::nullopt;
  return DosLocation{fallbackDrive_, "/", splitHostPath(hostPath)};
}

// Items that are not LETTER=PATH are skipped.
std::map<char, std::filesystem::path> parseDriveMap(const std::string& text) {
  std::map<char, std::filesystem::path> drives;
  size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    auto item = text.substr(start, end - start);
    // An item needs at least one character after '='. For a letter given twice, the last item
    // wins.
    if (item.size() > 2 && item[1] == '=' && std::isalpha(static_cast<unsigned char>(item[0]))) {
      drives[static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])))] = item.substr(2);
    }
    start = end + 1;
  }
  if (!drives.count('C')) drives['C'] = "/";
  return drives;
}

}  // namespace zem
