// Archives opened as directories: Enter on a ZIP, ARJ or LZH entry extracts it into the
// subdirectory $ARC beside it and lists that; Esc deletes what was extracted, removes
// $ARC and lists the archive's directory again. One level only: an archive inside $ARC
// is not opened, so every extraction folder has a zoom-out that removes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"

namespace zem {

inline constexpr const char* kExtractionFolder = "$ARC";

// ZIP, ARJ or LZH as the last three characters of the name.
bool isArchiveName(std::string_view fileName);

// The extraction command for the archive entry, with $ARC made (or emptied, when an
// earlier run left it behind), the path moved into it and archiveMode set. Nothing,
// with the reason in the message area and the catalogue untouched, inside an opened
// archive, where $ARC cannot be made, or where $ARC is a link.
std::optional<std::string> zoomIn(Console& console, Catalogue& catalogue, FileSystem& files,
                                  CommandRunner& commands, int16_t entry);

// Deletes the files of the extraction folder (never anything outside it, nothing when
// it has become a link), removes it, moves the path back to the archive's directory and
// clears archiveMode. Returns what the message area is to say once the directory is
// listed: empty, or that $ARC was kept because it is a link or something is left in it.
std::string zoomOut(Console& console, Catalogue& catalogue, FileSystem& files,
                    CommandRunner& commands);

}  // namespace zem
