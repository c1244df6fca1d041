// Recording fakes of the file system and the command interpreter for tests: files are
// held in memory under full upper-case DOS paths in the order they were made, and every
// call that touches a file or runs a command is logged so tests can assert on it.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "platform/host_arguments.h"
#include "platform/wildcard.h"

namespace zem::testing {

class FakeFileSystem : public FileSystem {
 public:
  explicit FakeFileSystem(std::string current = "C:\\HOME") : current_(std::move(current)) {}

  // Test set-up; not logged.
  void addFile(const std::string& path, std::string bytes) { store(resolve(path), std::move(bytes)); }
  void makeUnreadable(const std::string& path) { unreadable_.insert(resolve(path)); }
  // The entry at `path` is a symbolic link; what it points to is up to the test.
  void addLink(const std::string& path) { links_.insert(resolve(path)); }
  // `typed`, given to hostFolderAsDos, names a host folder whose DOS path is `dosPath`.
  void addHostFolder(const std::string& typed, std::string dosPath) {
    hostFolders_[typed] = std::move(dosPath);
  }
  std::optional<std::string> contents(const std::string& path) const {
    const auto* file = find(resolve(path));
    return file ? std::optional(file->second) : std::nullopt;
  }
  // Every write, also of a new folder, fails, as on a full or read-only disk.
  bool writesFail = false;
  // "list C:\MODS\*.*", "read C:\X.MOD", "write C:\HOME\HI", "remove ...", ...
  const std::vector<std::string>& log() const { return log_; }

  std::string currentDirectory() override { return current_; }
  bool fileExists(const std::string& path) override { return find(resolve(path)) != nullptr; }
  bool directoryExists(const std::string& path) override {
    std::string dir = resolve(path);
    if (dir.back() != '\\') dir += '\\';
    if (directories_.count(dir) != 0) return true;
    for (const auto& file : files_) {
      if (file.first.rfind(dir, 0) == 0) return true;
    }
    return false;
  }
  bool isLink(const std::string& path) override { return links_.count(resolve(path)) != 0; }

  std::vector<std::string> listPlainFiles(const std::string& pattern) override {
    std::string full = resolve(pattern);
    log_.push_back("list " + full);
    auto split = full.rfind('\\');
    std::string dir = full.substr(0, split + 1);
    std::string mask = full.substr(split + 1);
    std::vector<std::string> names;
    for (const auto& file : files_) {
      if (file.first.rfind(dir, 0) != 0) continue;
      std::string name = file.first.substr(dir.size());
      if (name.find('\\') == std::string::npos && dosWildcardMatch(mask, name)) names.push_back(name);
    }
    return names;
  }

  // The folders made, and those that hold a file; a folder made unreadable lists nothing.
  std::optional<std::vector<FolderName>> listFolders(const std::string& directory) override {
    std::string dir = resolve(directory);
    if (dir.back() != '\\') dir += '\\';
    log_.push_back("folders " + dir);
    if (unreadable_.count(dir) != 0 || unreadable_.count(dir.substr(0, dir.size() - 1)) != 0)
      return std::nullopt;
    std::vector<FolderName> names;
    auto note = [&](const std::string& path) {
      if (path.size() <= dir.size() || path.rfind(dir, 0) != 0) return;
      const size_t end = path.find('\\', dir.size());
      if (end == std::string::npos) return;
      std::string name = path.substr(dir.size(), end - dir.size());
      auto same = [&](const FolderName& f) { return f.dosName == name; };
      if (std::none_of(names.begin(), names.end(), same)) names.push_back({name, name});
    };
    for (const std::string& made : directories_) note(made);
    for (const auto& file : files_) note(file.first);
    return names;
  }
  std::optional<FileHeader> readHeader(const std::string& path, size_t count) override {
    auto bytes = readLogged(path);
    if (!bytes) return std::nullopt;
    return FileHeader{bytes->substr(0, count), static_cast<int64_t>(bytes->size())};
  }
  std::optional<std::string> readAt(const std::string& path, int64_t offset,
                                    size_t count) override {
    auto bytes = readLogged(path);
    if (!bytes) return std::nullopt;
    if (offset < 0 || static_cast<size_t>(offset) > bytes->size()) return std::string();
    return bytes->substr(static_cast<size_t>(offset), count);
  }
  std::optional<std::string> readFile(const std::string& path) override {
    return readLogged(path);
  }

  bool writeFile(const std::string& path, const std::string& bytes) override {
    log_.push_back("write " + resolve(path));
    if (writesFail) return false;
    store(resolve(path), bytes);
    return true;
  }
  bool removeFile(const std::string& path) override {
    std::string full = resolve(path);
    log_.push_back("remove " + full);
    auto before = files_.size();
    std::erase_if(files_, [&](const auto& file) { return file.first == full; });
    return files_.size() != before;
  }
  bool createDirectory(const std::string& path) override {
    log_.push_back("mkdir " + resolve(path));
    if (writesFail) return false;
    directories_.insert(resolve(path) + "\\");
    return true;
  }
  bool removeDirectory(const std::string& path) override {
    log_.push_back("rmdir " + resolve(path));
    return directories_.erase(resolve(path) + "\\") != 0;
  }
  void makeFilesWritable(const std::string& directory) override {
    log_.push_back("writable " + resolve(directory));
  }
  void removeEndedExtractions(const std::string& directory) override {
    log_.push_back("leftovers " + resolve(directory));
  }
  // A host folder as the test made it reachable (addHostFolder); any other host path
  // names no folder. What counts as a host path is decided as in the real file system.
  HostFolder hostFolderAsDos(const std::string& typed) override {
    log_.push_back("host " + typed);
    if (auto folder = hostFolders_.find(typed); folder != hostFolders_.end())
      return {HostFolder::Kind::Folder, folder->second};
    return {typedHostPath(typed) ? HostFolder::Kind::NoFolder : HostFolder::Kind::NotHostPath, {}};
  }

  // Full upper-case path: a bare name is in the current directory, "\X" on drive C.
  std::string resolve(const std::string& path) const {
    std::string full = path;
    if (full.size() < 2 || full[1] != ':') {
      full = full.starts_with("\\") ? "C:" + full : current_ + "\\" + full;
    }
    for (char& c : full) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return full;
  }

 private:
  using File = std::pair<std::string, std::string>;

  const File* find(const std::string& full) const {
    for (const auto& file : files_) {
      if (file.first == full) return &file;
    }
    return nullptr;
  }
  void store(const std::string& full, std::string bytes) {
    auto file = std::find_if(files_.begin(), files_.end(),
                             [&](const File& f) { return f.first == full; });
    if (file != files_.end()) {
      file->second = std::move(bytes);
    } else {
      files_.emplace_back(full, std::move(bytes));
    }
  }
  std::optional<std::string> readLogged(const std::string& path) {
    std::string full = resolve(path);
    log_.push_back("read " + full);
    const File* file = find(full);
    if (!file || unreadable_.count(full) != 0) return std::nullopt;
    return file->second;
  }

  std::string current_;
  std::vector<File> files_;
  std::set<std::string> directories_;
  std::set<std::string> unreadable_;
  std::set<std::string> links_;
  std::map<std::string, std::string> hostFolders_;
  std::vector<std::string> log_;
};

// Records every command line; `onCommand`, when set, lets a test act out its effect.
class FakeCommandRunner : public CommandRunner {
 public:
  int runCommand(const std::string& line) override {
    lines.push_back(line);
    if (onCommand) onCommand(line);
    return errorLevel;
  }

  int errorLevel = 0;  // what every line returns

  std::vector<std::string> lines;
  std::function<void(const std::string&)> onCommand;
};

}  // namespace zem::testing
