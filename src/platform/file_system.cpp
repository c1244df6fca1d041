/*
 * Builds folder visits, an existence check and a per-folder header reader on the file system's own
 * listing and header reading.
 */
#include "platform/file_system.h"

namespace zem {
namespace {

class PathFolderReader : public FolderReader {
 public:
  PathFolderReader(FileSystem& files, std::string directory)
      : files_(files), directory_(std::move(directory)) {}
  std::optional<FileHeader> readHeader(const std::string& name, size_t count) override {
    // Plain joining, so the directory must end in its separator.
    return files_.readHeader(directory_ + name, count);
  }

 private:
  // Not owned: the file system must outlive the reader.
  FileSystem& files_;
  std::string directory_;
};

}  // namespace

void FileSystem::visitPlainFiles(const std::string& pattern,
                                 const std::function<bool(std::string_view)>& visit) {
  // The listing is complete before the first visit; stopping early saves only visits.
  for (const auto& name : listPlainFiles(pattern)) {
    if (!visit(name)) return;
  }
}

bool FileSystem::anyPlainFile(const std::string& pattern) {
  bool found = false;
  visitPlainFiles(pattern, [&](std::string_view) {
    found = true;
    return false;
  });
  return found;
}

std::unique_ptr<FolderReader> FileSystem::openFolder(const std::string& directory) {
  return std::make_unique<PathFolderReader>(*this, directory);
}

}  // namespace zem
