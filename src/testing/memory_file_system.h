// A FileSystem held in memory for tests: a map of DOS paths (upper-cased) to contents,
// with a switch that makes every write fail, as on a full or read-only disk.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/file_system.h"

namespace zem::testing {

// Backs the file calls with one public map, which a test may fill or inspect directly, provided it
// uses upper-case keys, since lookups go through key(). Folders are not modelled: none exists,
// listings are empty, and making or removing one changes nothing.
class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  bool writesFail = false;

  // Changes case only. A bare name is not joined to the current directory, so "HI" and
  // "C:\HOME\HI" are two different files.
  static std::string key(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return path;
  }

  std::string currentDirectory() override { return "C:\\HOME"; }
  bool fileExists(const std::string& path) override { return files.count(key(path)) > 0; }
  bool directoryExists(const std::string&) override { return false; }
  std::vector<std::string> listPlainFiles(const std::string&) override { return {}; }
  std::optional<FileHeader> readHeader(const std::string& path, size_t count) override {
    auto found = files.find(key(path));
    if (found == files.end()) return std::nullopt;
    // A count beyond the end gives the bytes there are; the size is that of the whole file.
    return FileHeader{found->second.substr(0, count),
                      static_cast<int64_t>(found->second.size())};
  }
  std::optional<std::string> readAt(const std::string& path, int64_t offset,
                                    size_t count) override {
    auto found = files.find(key(path));
    if (found == files.end()) return std::nullopt;
    // At or past the end the result is an empty string, not a failure, and substr is kept from
    // throwing.
    if (offset >= static_cast<int64_t>(found->second.size())) return std::string();
    return found->second.substr(static_cast<size_t>(offset), count);
  }
  std::optional<std::string> readFile(const std::string& path) override {
    auto found = files.find(key(path));
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  bool writeFile(const std::string& path, const std::string& bytes) override {
    if (writesFail) return false;
    files[key(path)] = bytes;
    return true;
  }
  // Not affected by writesFail; false means there was no such file.
  bool removeFile(const std::string& path) override { return files.erase(key(path)) > 0; }
  bool createDirectory(const std::string&) override { return !writesFail; }
  bool removeDirectory(const std::string&) override { return !writesFail; }
};

}  // namespace zem::testing
