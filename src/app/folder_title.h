// The terminal's title while a folder is shown: its DOS path, and beside it the host
// path when the DOS path holds an alias, since the alias alone may not say which it is.
#pragma once

#include <optional>
#include <string>

namespace zem {

// "C:\MODS\ - ZEM Shell"; "C:\MODS\MYFAVO~1\ (/home/ann/mods/My Favourites) - ZEM Shell".
std::string folderTitle(const std::string& dosFolder, const std::optional<std::string>& hostFolder);

}  // namespace zem
