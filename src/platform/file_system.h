// The DOS file system as the rest of the shell sees it: drives, backslash paths and
// upper-case 8.3 names. Every path here is a DOS path (C:\MUSIC\SONG.MOD, \MODS\, or a
// bare name in the current directory). The real implementation maps it onto the host
// (dos_file_system.h); tests may use a recording fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

struct FileHeader {
  std::string bytes;  // at most the number of bytes asked for
  int64_t length = 0; // the whole file's length
};

// Reads the files of one directory one after another, as a directory's reading pass
// does: the directory is found and checked once, when the reader is made, not per file.
class FolderReader {
 public:
  virtual ~FolderReader() = default;
  // As FileSystem::readHeader for the file `name` of the directory.
  virtual std::optional<FileHeader> readHeader(const std::string& name, size_t count) = 0;
  // True when readHeader may be called from several threads at once. A reader that goes
  // through a whole file system (which keeps state of its own) is read on one.
  virtual bool readsInParallel() const { return false; }
  // The descriptor readHeader opens files relative to, or -1: a thread with a table of
  // descriptors of its own takes it in, at the same number, before it reads.
  virtual int directoryDescriptor() const { return -1; }
};

// What a text typed at a prompt names when it is read as a host path; hostFolderAsDos.
struct HostFolder {
  enum class Kind {
    NotHostPath,  // no host path: the caller reads the text as DOS (C:\MODS, \MODS, MODS)
    Folder,       // a host path of a folder that a drive holds; dosPath is its DOS path
    NoFolder,     // a host path of nothing, of a file, or of a folder outside every drive
  };
  Kind kind = Kind::NotHostPath;
  // Folder only: drive, colon, backslash and path, without a trailing backslash except at
  // a drive's root (C:\TMP\MODS, C:\).
  std::string dosPath;
};

// A folder's DOS name, and the host name it stands for (the same text, maybe in another
// case, when the host name is a DOS name already).
struct FolderName {
  std::string dosName;
  std::string hostName;
  friend bool operator==(const FolderName&, const FolderName&) = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The current directory: drive, colon, backslash and path (C:\HOME\ANN; C:\ at a root).
  virtual std::string currentDirectory() = 0;

  // True for a plain file (not a directory).
  virtual bool fileExists(const std::string& path) = 0;
  virtual bool directoryExists(const std::string& path) = 0;
  // True when the entry itself is a symbolic link, whatever it points to (also nothing).
  virtual bool isLink(const std::string& path) = 0;

  // DOS names of the plain files matching a wildcard pattern such as C:\MODS\*.*, in the
  // order of the listing. No directories, no hidden files, nothing but regular files.
  virtual std::vector<std::string> listPlainFiles(const std::string& pattern) = 0;
  // The same names one at a time, until `visit` returns false: a folder of thousands of
  // files is read without a list of its names. By default through listPlainFiles.
  virtual void visitPlainFiles(const std::string& pattern,
                               const std::function<bool(std::string_view)>& visit);
  // True when a plain file matches; the visit stops at the first.
  bool anyPlainFile(const std::string& pattern);

  // The folders directly inside `directory`, hidden ones left out, in the order of the
  // listing; nothing when the directory cannot be read.
  virtual std::optional<std::vector<FolderName>> listFolders(const std::string& directory) = 0;

  // Opens the file once: its length and its first `count` bytes. Nothing when it cannot
  // be opened.
  virtual std::optional<FileHeader> readHeader(const std::string& path, size_t count) = 0;
  // `count` bytes from `offset` (fewer at the end of the file); nothing when unreadable.
  virtual std::optional<std::string> readAt(const std::string& path, int64_t offset,
                                            size_t count) = 0;
  virtual std::optional<std::string> readFile(const std::string& path) = 0;

  // A reader for the files of `directory` (ending in a backslash). By default each read
  // goes through readHeader with the whole path.
  virtual std::unique_ptr<FolderReader> openFolder(const std::string& directory);

  // Replaces the file with `bytes`: written beside it, then renamed over it, so a failure
  // leaves the old file. False on failure.
  virtual bool writeFile(const std::string& path, const std::string& bytes) = 0;
  // The same for a file that is removed again at once: nothing waits for it to reach the
  // disk.
  virtual bool writeTransientFile(const std::string& path, const std::string& bytes) {
    return writeFile(path, bytes);
  }
  virtual bool removeFile(const std::string& path) = 0;

  virtual bool createDirectory(const std::string& path) = 0;
  virtual bool removeDirectory(const std::string& path) = 0;
  // Gives the owner write permission on each regular file directly inside `directory`,
  // so that a folder the shell filled can be emptied whatever modes its files came
  // with. Nothing else: no file through a link, none in a subfolder, and nothing at all
  // when `directory` is itself a link.
  virtual void makeFilesWritable(const std::string& directory) = 0;
  // Removes the hidden staging folders that extractions into `directory` left behind
  // when their process was killed; those of extractions still running stay.
  virtual void removeEndedExtractions(const std::string& directory) = 0;

  // A reply typed at a prompt (a directory, a destination) read as a host path, as a
  // Linux user types it: "/..." (absolute), "~" or "~/..." (below $HOME), ".", "./...",
  // ".." or "../..." (from the working directory, the shell's home). Any other text is
  // NotHostPath, even when a host entry of that name exists: typed at a prompt, "mods" is
  // the DOS path \MODS. A host path of an existing folder that a drive holds is Folder,
  // with its DOS path; any other host path is NoFolder, and the caller reports it as a
  // directory not found rather than reading it as DOS text.
  virtual HostFolder hostFolderAsDos(const std::string& typed) = 0;

  // The host path of an existing entry, for the user to recognise it by; nothing when
  // there is none (also for a file system with no host behind it).
  virtual std::optional<std::string> hostPathOf(const std::string& /*dosPath*/) {
    return std::nullopt;
  }
};

}  // namespace zem
