// The F key: a box over the list with the folder's path on its top line and its
// subfolders below, ".." first, by name, to choose the folder the list shows next.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/file_system.h"

namespace zem {

// What the box lists for one folder: ".." unless it is a root, then its subfolders by DOS
// name; `readable` is false when the folder could not be read (".." only).
struct PickerListing {
  std::string folder;  // ends in a backslash
  std::vector<FolderName> entries;
  bool readable = true;
};
PickerListing listForPicker(FileSystem& files, const std::string& folder);

// The first entry from `from` on (or after it), going round, whose DOS name begins with
// `prefix` in any case.
std::optional<size_t> nextStartingWith(const PickerListing& listing, size_t from,
                                       std::string_view prefix, bool includingFrom);

// Starts on `folder` (ending in a backslash). The folder chosen with Enter, ending in a
// backslash; nothing for Esc. Everything the box covered is put back.
std::optional<std::string> runFolderPicker(Console& console, FileSystem& files,
                                           const std::string& folder);

}  // namespace zem
