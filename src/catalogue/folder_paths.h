// Folder paths as the list keeps them (C:\MODS\SUB\, always ending in a backslash):
// the parent of one, and a child of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zem {

// C:\MODS\SUB\ gives C:\MODS\; a root (C:\ or \) has none.
std::optional<std::string> parentDirectory(std::string_view folder);

// C:\MODS\ and SUB give C:\MODS\SUB\; ".." gives the parent (the root stays).
std::string childDirectory(std::string_view folder, std::string_view name);

}  // namespace zem
