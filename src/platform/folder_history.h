// The folders the shell showed last, newest first, for the N prompt to bring back: at
// most 20, kept from run to run in folders.txt beside the alias store, one DOS path a
// line (CR LF).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zem {

inline constexpr size_t kFolderHistoryLength = 20;

class FolderHistory {
 public:
  // Read from `file`; an empty path keeps the folders for this run only.
  explicit FolderHistory(std::filesystem::path file);
  // folders.txt in the folder of defaultAliasStore().
  static FolderHistory standard();

  const std::vector<std::string>& folders() const { return folders_; }
  // To the front (from wherever it stood), the oldest beyond 20 dropped, and written at
  // once: the next run finds it even when this one is killed.
  void add(const std::string& folder);

 private:
  std::filesystem::path file_;
  std::vector<std::string> folders_;
};

}  // namespace zem
