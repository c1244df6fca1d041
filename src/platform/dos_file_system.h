// The host file system seen as DOS drives. C: is the host root unless VORIREVA_DRIVES maps
// it elsewhere ("C=/,D=/media/usb"); an unmapped drive does not exist. Every host entry
// has one DOS name: a valid 8.3 name upper-cased, any other name a unique short alias
// (MYFAVO~1.MOD). A directory's first reading decides them from its sorted host names, so
// every process sees an unchanged directory alike; within one DosFileSystem a host name
// keeps its DOS name while it stays in its directory, and an alias once given there is
// not given to another host name, so a name a caller took from a listing never reaches
// another file. Lookup accepts the alias or the host name of each component, in any case.
// The current directory is the host working directory seen through the drive map;
// nothing here changes it. When no drive holds the working directory, the first free
// letter from C: on maps the host root.
//
// Listings come in the byte order of the host names. A folder's names are read once and
// kept while its modification time stays the same; reads trust the folders earlier
// listings walked through and check only the file's own folder, so a folder renamed
// higher up is noticed by the next listing or change.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/wildcard.h"

namespace zem {

struct DosDirectoryEntry {
  std::string dosName;
  std::string hostName;
  bool isDirectory = false;
  int64_t size = 0;
};

class DosFileSystem : public FileSystem {
 public:
  // Drive letters to host folders; by default from VORIREVA_DRIVES, else C: = "/".
  DosFileSystem();
  explicit DosFileSystem(std::map<char, std::filesystem::path> drives);
  ~DosFileSystem() override;
  DosFileSystem(DosFileSystem&&) noexcept;
  DosFileSystem& operator=(DosFileSystem&&) noexcept;

  std::string currentDirectory() override;
  bool fileExists(const std::string& path) override;
  bool directoryExists(const std::string& path) override;
  std::vector<std::string> listPlainFiles(const std::string& pattern) override;
  std::optional<FileHeader> readHeader(const std::string& path, size_t count) override;
  std::optional<std::string> readAt(const std::string& path, int64_t offset,
                                    size_t count) override;
  std::optional<std::string> readFile(const std::string& path) override;
  std::unique_ptr<FolderReader> openFolder(const std::string& directory) override;
  bool writeFile(const std::string& path, const std::string& bytes) override;
  bool removeFile(const std::string& path) override;
  bool createDirectory(const std::string& path) override;
  bool removeDirectory(const std::string& path) override;

  // The host path of an existing entry, or nothing.
  std::optional<std::filesystem::path> hostPath(const std::string& dosPath);
  // The host path at which a new entry of this DOS path would be made: the parent must
  // exist; the last component keeps an existing entry's host name, else it is as written.
  std::optional<std::filesystem::path> hostPathForNew(const std::string& dosPath);
  // The DOS path of a host path (absolute or relative to the working directory), or
  // nothing when no drive holds it.
  std::optional<std::string> dosPath(const std::filesystem::path& hostPath);

  // Every entry of a directory with its DOS name, in the listing order (directories too,
  // hidden entries not).
  std::vector<DosDirectoryEntry> listDirectory(const std::string& dosDirectory);

 private:
  struct Impl;
  std::map<char, std::filesystem::path> drives_;
  std::unique_ptr<Impl> impl_;
};

// The drive map of a VORIREVA_DRIVES text ("C=/,D=/media/usb"); C: is "/" unless mapped.
std::map<char, std::filesystem::path> parseDriveMap(const std::string& text);

}  // namespace zem
