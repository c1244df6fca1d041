// DOS path texts: an optional drive ("C:"), an optional leading backslash that roots the
// path at the drive's root, and components separated by backslashes ("/" is accepted
// too). Nothing here touches the disk.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zem {

struct DosPath {
  std::optional<char> drive;            // upper case, when the text names one
  bool rooted = false;                  // C:\X or \X, not C:X or X
  std::vector<std::string> components;  // as written, "." and ".." included
};

DosPath parseDosPath(const std::string& text);

// The directory part (with its separator, or the drive, or empty) and the last component:
// C:\MODS\*.* gives C:\MODS\ and *.*; C:X gives C: and X; C:\MODS\ gives C:\MODS\ and "".
struct DosPathSplit {
  std::string directory;
  std::string name;
};
DosPathSplit splitDosPath(const std::string& text);

// Applies "." and ".." to a list of components; ".." at the root stays at the root.
std::vector<std::string> normaliseDosComponents(std::vector<std::string> base,
                                                const std::vector<std::string>& more);

// C:\HOME\ANN, or C:\ for the root.
std::string formatDosPath(char drive, const std::vector<std::string>& components);

}  // namespace zem
