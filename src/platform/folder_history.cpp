#include "platform/folder_history.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/alias_store.h"
#include "platform/host_file_io.h"

namespace zem {

FolderHistory::FolderHistory(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  while (folders_.size() < kFolderHistoryLength && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && std::find(folders_.begin(), folders_.end(), line) == folders_.end())
      folders_.push_back(line);
  }
}

FolderHistory FolderHistory::standard() {
  const std::filesystem::path store = defaultAliasStore();
  if (store.empty()) return FolderHistory({});
  return FolderHistory(store.parent_path() / "folders.txt");
}

void FolderHistory::add(const std::string& folder) {
  if (folder.empty() || (!folders_.empty() && folders_.front() == folder)) return;
  folders_.erase(std::remove(folders_.begin(), folders_.end(), folder), folders_.end());
  folders_.insert(folders_.begin(), folder);
  if (folders_.size() > kFolderHistoryLength) folders_.resize(kFolderHistoryLength);
  if (file_.empty()) return;
  std::string text;
  for (const std::string& kept : folders_) text += kept + "\r\n";
  std::error_code ignored;  // without the folder the history lasts this run only
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // Written at the first showing of each folder, so on the way to the first screen: a
  // list to recall folders from is not worth two syncs there.
  replaceFileAtomically(file_.string(), text, Flush::Later);
}

}  // namespace zem
