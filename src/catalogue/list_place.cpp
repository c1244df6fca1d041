/*
 * Turns the bar and the tags of a list into file names, and those names back into entry numbers of
 * a later listing. takePlace gathers the names, formatPlaceFile and writePlaceFile carry them to
 * disk, and readPlaceFile with parsePlaceFile brings them back. putBack then applies the place and
 * after it the last song. Both steps do nothing in a different folder, and both move the bar
 * through selectEntry, which keeps its row within the page. No state is held here: everything
 * lives in the arguments and the two files.
 */
#include "catalogue/list_place.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "platform/dos_names.h"

namespace zem {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The rows of a page of the list.
constexpr int16_t kPageRows = 40;

// The lines are views into `bytes`, which has to outlive them. A final line end adds no empty line
// after it, and empty input gives no lines at all.
std::vector<std::string_view> linesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// Each entry's number by its name, for lookups in a list of thousands.
std::unordered_map<std::string_view, int16_t> numbersByName(const Catalogue& catalogue) {
  // The keys view the names inside the catalogue's entries, so the map is good only while those
  // stay unchanged. For a name listed twice, emplace keeps the lower number.
  std::unordered_map<std::string_view, int16_t> numbers;
  numbers.reserve(catalogue.entries.size());
  for (int16_t k = 1; k <= catalogue.count(); ++k)
    numbers.emplace(std::string_view(catalogue.entry(k).fileName), k);
  return numbers;
}

bool sameFolder(std::string_view a, std::string_view b) {
  return dosUpper(std::string(a)) == dosUpper(std::string(b));
}

void selectEntry(int16_t entry, int16_t row, ShellState& state) {
  state.selectedIndex = entry;
  // Entry n has only n - 1 entries above it, so its row can't exceed n: entry 1 with a kept row of
  // 3 goes to row 1. `entry` must be at least 1, or the bounds of the clamp would cross.
  state.selectedRow = std::clamp<int16_t>(row, 1, std::min(entry, kPageRows));
}

}  // namespace

ListPlace takePlace(const Catalogue& catalogue, const ShellState& state, const TagList& tags) {
  ListPlace place;
  place.folder = catalogue.currentPath;
  // With the bar on no valid entry the name stays empty.
  if (state.selectedIndex >= 1 && state.selectedIndex <= catalogue.count())
    place.selectedName = catalogue.entry(state.selectedIndex).fileName.str();
  place.selectedRow = state.selectedRow;
  for (int position = 1; position <= tags.size(); ++position)
    place.taggedNames.push_back(catalogue.entry(tags.element(position)).fileName.str());
  return place;
}

void restorePlace(const ListPlace& place, const Catalogue& catalogue, ShellState& state,
                  TagList& tags) {
  if (!sameFolder(place.folder, catalogue.currentPath)) return;
  auto numbers = numbersByName(catalogue);
  if (auto found = numbers.find(place.selectedName); found != numbers.end())
    selectEntry(found->second, place.selectedRow, state);
  // The old tags go only after the folder has matched. They are numbers of entries and can't be
  // carried over.
  tags.untagAll();
  for (const std::string& name : place.taggedNames) {
    auto found = numbers.find(name);
    // A name that occurs twice in the place is tagged once, at its first position.
    if (found != numbers.end() && tags.tagPosition(found->second) == 0) tags.append(found->second);
  }
}

void selectSong(std::string_view songPath, const Catalogue& catalogue, ShellState& state) {
  size_t slash = songPath.rfind('\\');
  if (slash == std::string_view::npos) return;
  if (!sameFolder(songPath.substr(0, slash + 1), catalogue.currentPath)) return;
  std::string name = dosUpper(std::string(songPath.substr(slash + 1)));
  for (int16_t k = 1; k <= catalogue.count(); ++k) {
    if (dosUpper(catalogue.entry(k).fileName.str()) != name) continue;
    // The bar keeps its row, moved by as many rows as the song is from the old entry.
    selectEntry(k, static_cast<int16_t>(state.selectedRow + (k - state.selectedIndex)), state);
    return;
  }
}

void putBack(const KeptPlace& kept, const Catalogue& catalogue, ShellState& state, TagList& tags) {
  // The place comes first, because selectSong counts the row from the entry then selected. If the
  // song isn't listed, the bar remains where the place put it.
  if (kept.place) restorePlace(*kept.place, catalogue, state, tags);
  if (kept.lastSong) selectSong(*kept.lastSong, catalogue, state);
}

std::string formatPlaceFile(const ListPlace& place) {
  std::string text = place.folder + std::string(kLineEnd) + place.selectedName +
                     std::string(kLineEnd) + std::to_string(place.selectedRow) +
                     std::string(kLineEnd);
  for (const std::string& name : place.taggedNames) text += name + std::string(kLineEnd);
  return text;
}

std::optional<ListPlace> parsePlaceFile(std::string_view bytes) {
  std::vector<std::string_view> lines = linesOf(bytes);
  if (lines.size() < 3 || lines[0].empty() || lines[0].back() != '\\') return std::nullopt;
  ListPlace place;
  place.folder = lines[0];
  place.selectedName = lines[1];
  const std::string_view row = lines[2];
  auto [end, error] = std::from_chars(row.data(), row.data() + row.size(), place.selectedRow);
  // The whole line must be a number that fits int16_t, so both 17x and 99999 are refused. A row
  // outside the page still passes here and is clamped by selectEntry.
  if (error != std::errc{} || end != row.data() + row.size()) return std::nullopt;
  for (size_t k = 3; k < lines.size(); ++k)
    if (!lines[k].empty()) place.taggedNames.emplace_back(lines[k]);
  return place;
}

bool writePlaceFile(const ListPlace& place, FileSystem& files) {
  return files.writeFile(std::string(kPlaceFileName), formatPlaceFile(place));
}

std::optional<ListPlace> readPlaceFile(FileSystem& files) {
  auto bytes = files.readFile(std::string(kPlaceFileName));
  return bytes ? parsePlaceFile(*bytes) : std::nullopt;
}

void forgetLastSong(FileSystem& files) {
  if (files.fileExists(std::string(kLastSongFileName)))
    files.removeFile(std::string(kLastSongFileName));
}

std::optional<std::string> readLastSong(FileSystem& files) {
  auto bytes = files.readFile(std::string(kLastSongFileName));
  if (!bytes) return std::nullopt;
  std::vector<std::string_view> lines = linesOf(*bytes);
  if (lines.empty() || lines[0].empty()) return std::nullopt;
  return std::string(lines[0]);
}

}  // namespace zem
