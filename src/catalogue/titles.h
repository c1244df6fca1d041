// Song titles and sizes: the title rule for each file tail over the first 26 header
// bytes, the reading pass that fills the catalogue from the directory with its progress
// line, and the load step that chooses between that pass and the swap state file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/list_place.h"
#include "catalogue/reading_progress.h"
#include "config/player_settings.h"
#include "console/console.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "state/shell_state.h"

namespace zem {

inline constexpr size_t kHeaderBytes = 26;
inline constexpr std::string_view kPlaceholderTitle = "No songs found.";
// Shown after the load when the directory holds more accepted files than fit.
inline constexpr std::string_view kCatalogueFullMessage =
    "Only the first 32767 files are listed.";

// The title before cutting and padding. A header shorter than 26 bytes counts as padded
// with blanks.
std::string titleFromHeader(std::string_view tail, std::string_view header);

// Cut before the first NUL, then padded with blanks to 24 (longer titles keep their
// length; no rule makes one).
std::string fitTitle(std::string title);

// Length / 1024 rounded down, at most 32767.
int16_t sizeKbFromLength(int64_t length);

// Fills the catalogue from currentPath's accepted files in listing order, telling
// `progress` of file 1, 2, ... in order: before each file when the folder is read on one
// thread, as the files are done when on several. A file that cannot be opened gets size 0
// and a blank title. Leaves at least the placeholder entry. Returns false when the
// directory held more than kMaxCatalogueEntries accepted files and the rest were left out.
bool readCatalogue(Catalogue& catalogue, int16_t total, FileSystem& files,
                   ReadingProgress& progress);

// The load step of the main screen: nothing unless the catalogue still needs loading;
// otherwise fills it from the state file or the directory, sorts it and clears the
// message area. After a restore, where the list was left (for putBack once sorted).
KeptPlace loadCatalogue(Catalogue& catalogue, const ShellState& state,
                        const PlayerSettings& settings, FileSystem& files,
                        CommandRunner& commands, Console& console);

}  // namespace zem
