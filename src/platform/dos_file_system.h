// The host file system seen as DOS drives. C: is the host root unless VORIREVA_DRIVES maps
// it elsewhere ("C=/,D=/media/usb"); an unmapped drive does not exist. Every host entry
// has one DOS name: a valid 8.3 name upper-cased, any other name a unique short alias
// (MYFAVO~1.MOD). Aliases are kept in the alias store beside the user's state, so an
// alias once given names its file in every process of the system for as long as that
// file stays in its folder, and a new file gets an alias no other file of the folder has.
// When the store cannot be written, the names are decided as the process goes: a
// directory's first reading names it from its sorted host names, and within one
// DosFileSystem a host name keeps its DOS name while it stays in its directory. Lookup
// accepts the alias or the host name of each component, in any case.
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

#include "platform/alias_store.h"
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
  // Drive letters from VORIREVA_DRIVES (else C: = "/"), aliases in defaultAliasStore().
  DosFileSystem();
  // Drive letters to host folders; aliases kept in `aliasStore`, or without one in this
  // DosFileSystem only.
  explicit DosFileSystem(std::map<char, std::filesystem::path> drives,
                         std::optional<std::filesystem::path> aliasStore = std::nullopt);
  ~DosFileSystem() override;
  DosFileSystem(DosFileSystem&&) noexcept;
  DosFileSystem& operator=(DosFileSystem&&) noexcept;

  std::string currentDirectory() override;
  bool fileExists(const std::string& path) override;
  bool directoryExists(const std::string& path) override;
  bool isLink(const std::string& path) override;
  std::vector<std::string> listPlainFiles(const std::string& pattern) override;
  std::optional<std::vector<FolderName>> listFolders(const std::string& directory) override;
  void visitPlainFiles(const std::string& pattern,
                       const std::function<bool(std::string_view)>& visit) override;
  std::optional<FileHeader> readHeader(const std::string& path, size_t count) override;
  std::optional<std::string> readAt(const std::string& path, int64_t offset,
                                    size_t count) override;
  std::optional<std::string> readFile(const std::string& path) override;
  std::unique_ptr<FolderReader> openFolder(const std::string& directory) override;
  bool writeFile(const std::string& path, const std::string& bytes) override;
  bool writeTransientFile(const std::string& path, const std::string& bytes) override;
  bool removeFile(const std::string& path) override;
  bool createDirectory(const std::string& path) override;
  bool removeDirectory(const std::string& path) override;
  void makeFilesWritable(const std::string& directory) override;
  void removeEndedExtractions(const std::string& directory) override;
  HostFolder hostFolderAsDos(const std::string& typed) override;
  std::optional<std::string> hostPathOf(const std::string& dosPath) override;

  // True for an existing file this process may not write: its host file refuses writes
  // to it, or has no write bit at all (which also counts when running as root, so that a
  // file is read-only to every user alike). DEL leaves such files alone.
  bool isReadOnly(const std::string& path);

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

  // Where the alias store tells its waits for another program and its notices; without
  // one, notices go to standard error.
  void setAliasStoreListener(AliasStoreListener* listener);

 private:
  struct Impl;
  std::map<char, std::filesystem::path> drives_;
  std::unique_ptr<Impl> impl_;
};

// The drive map of a VORIREVA_DRIVES text ("C=/,D=/media/usb"); C: is "/" unless mapped.
std::map<char, std::filesystem::path> parseDriveMap(const std::string& text);

}  // namespace zem
