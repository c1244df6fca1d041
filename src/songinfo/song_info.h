// Song information: the format name of the selected module in the message area and,
// for the I key, its channels, order positions and instruments below it.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/file_system.h"
#include "songinfo/module_stats.h"

namespace zem {

// Clears the message area, writes the format name (white on black) at row 46, column 3,
// and returns the figures; all of them 0 and nothing written for an extension of no known
// format. A file that cannot be read shows "Cannot read" and its name. The file is read
// at currentPath followed by the entry's file name and is not held open afterwards.
ModuleStats identifyModule(Console& console, FileSystem& files, const Catalogue& catalogue,
                           int16_t entryNumber);

// identifyModule, then the statistics lines on rows 47 and 48, each only when its value
// is not 0. They stay until the message area is next cleared.
ModuleStats showSongInfo(Console& console, FileSystem& files, const Catalogue& catalogue,
                         int16_t entryNumber);

}  // namespace zem
