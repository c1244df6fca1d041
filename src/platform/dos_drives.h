// The drive map: which host folder each DOS drive letter stands for, and where a host
// path lies on those drives. When no drive holds the working directory, the first free
// letter from C: on maps the host root, so that bare names still reach the working
// directory.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zem {

// Where a host path lies: a drive and the host components below its root.
struct DosLocation {
  char drive = 'C';
  std::string root;
  std::vector<std::string> below;
};

class DosDrives {
 public:
  explicit DosDrives(const std::map<char, std::filesystem::path>& map);

  // The working directory, read again at each call and worked out when it changed.
  const DosLocation& working();
  // The host root of a drive, the fallback drive included; nothing for an unmapped one.
  std::optional<std::string> root(char letter);
  // The drive with the longest root holding an absolute host path, also through links.
  std::optional<DosLocation> locate(const std::string& absoluteHostPath);
  bool isMapped(char letter) const { return drives_.count(letter) > 0; }

 private:
  struct Drive {
    std::string root;       // as mapped, absolute
    std::string canonical;  // with links resolved, for matching host paths
  };
  std::optional<DosLocation> locateMapped(const std::string& path) const;
  char firstFreeLetter() const;

  std::map<char, Drive> drives_;
  std::string workingText_;
  DosLocation working_;
  bool workingKnown_ = false;
  char fallbackDrive_ = 0;  // the letter mapping "/" while the working directory is unmapped
};

// An absolute, lexically normal host path without a trailing slash.
std::string absoluteHostPath(const std::filesystem::path& path);

}  // namespace zem
