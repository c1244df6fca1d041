// Where the user was in a list: the folder, the entry under the bar and its page row,
// and the tagged entries in tag order. Entries are kept by name, because their numbers
// change with every listing; a place is put back only in the folder it was taken in, and
// only for the names that are still there.
//
// Across a swap-out the place waits in VORIREVA.$$3 beside the state file, written and
// removed with it. A player run by the shell writes the song it was playing when it ended
// to VORIREVA.$$4, so that the bar comes back on that song.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/file_system.h"
#include "state/shell_state.h"
#include "state/tag_list.h"

namespace zem {

inline constexpr std::string_view kPlaceFileName = "VORIREVA.$$3";
inline constexpr std::string_view kLastSongFileName = "VORIREVA.$$4";

struct ListPlace {
  std::string folder;  // the catalogue's path when the place was taken
  std::string selectedName;
  int16_t selectedRow = 1;
  std::vector<std::string> taggedNames;  // in tag order
};

ListPlace takePlace(const Catalogue& catalogue, const ShellState& state, const TagList& tags);

// The bar on the selected name, on its old page row where that still fits, and the tags
// on the tagged names in their order. Nothing changes when the catalogue shows another
// folder; a name that is gone is passed over (the bar then stays where it is).
void restorePlace(const ListPlace& place, const Catalogue& catalogue, ShellState& state,
                  TagList& tags);

// The bar on the song of `songPath` (a DOS path), when it is an entry of this folder.
void selectSong(std::string_view songPath, const Catalogue& catalogue, ShellState& state);

// CR LF lines: the folder, the selected name, the row, then one tagged name a line.
std::string formatPlaceFile(const ListPlace& place);
std::optional<ListPlace> parsePlaceFile(std::string_view bytes);

// Where a list is to be put back once it is loaded: a place, and the song the player
// ended on, which takes the bar from the place's selected entry.
struct KeptPlace {
  std::optional<ListPlace> place;
  std::optional<std::string> lastSong;
};
void putBack(const KeptPlace& kept, const Catalogue& catalogue, ShellState& state, TagList& tags);

// Writes VORIREVA.$$3; false when it cannot be written.
bool writePlaceFile(const ListPlace& place, FileSystem& files);
// What VORIREVA.$$3 and VORIREVA.$$4 hold, if anything. The files stay: they go with
// the state file (DEL VORIREVA.$$?), or with forgetLastSong.
std::optional<ListPlace> readPlaceFile(FileSystem& files);
std::optional<std::string> readLastSong(FileSystem& files);
void forgetLastSong(FileSystem& files);

}  // namespace zem
