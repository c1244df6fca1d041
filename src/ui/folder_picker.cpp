/*
 * Lets the user pick a folder from a box laid over the screen and returns its path, or nothing
 * after Esc. The cells under the box are saved first and put back on both ways out. In between, a
 * loop scrolls the list to the bar, draws it, waits for a key and acts on it. Enter ends the loop
 * with the entry under the bar, Backspace loads the parent folder's listing, and letters and
 * digits jump to names that start with them.
 */
#include "ui/folder_picker.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "catalogue/folder_paths.h"
#include "console/key.h"
#include "console/primitives.h"
#include "ui/list_overlay.h"

namespace zem {

namespace {

using namespace list_overlay;
constexpr int kPathRow = kRow + 1;
constexpr int kFirstEntryRow = kRow + 3;
// Counts both end rows; the last one lies just above the box's bottom edge. It comes to kHeight -
// 4.
constexpr int kVisibleRows = kRow + kHeight - 2 - kFirstEntryRow + 1;
constexpr int kTextColumn = kColumn + 2;
// Leaves the border and one blank cell free on each side.
constexpr int kTextCells = kWidth - 4;
constexpr int kNameCells = 13;  // an 8.3 name and a blank
constexpr char kCutMark = '\xAF';  // >>, where a long host name goes on past the box

constexpr int kWhite = 15;
constexpr int kYellow = 14;
constexpr int kCyan = 3;

// The cast to unsigned char is needed because toupper is undefined for the negative values that
// bytes above 127 may have as char.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Cuts or pads to exactly the given cells, so longer text drawn there before is covered.
void writeCells(Console& console, std::string_view text, int cells) {
  std::string shown(text.substr(0, static_cast<size_t>(cells)));
  shown.resize(static_cast<size_t>(cells), ' ');
  console.write(shown);
}

// A path too long for the line keeps its end, where the folder's own name is.
void drawPath(Console& console, const std::string& folder) {
  console.setColours(kYellow, 0);
  console.moveTo(kPathRow, kTextColumn);
  if (static_cast<int>(folder.size()) <= kTextCells) {
    writeCells(console, folder, kTextCells);
    return;
  }
  console.write("\xAE");  // <<
  // One character fewer than the line holds, as the mark takes the first cell.
  console.write(std::string_view(folder).substr(folder.size() - (kTextCells - 1)));
}

// The DOS name, then the host name it stands for when that is not the same.
void drawEntry(Console& console, const FolderName& entry, int row) {
  console.moveTo(row, kTextColumn);
  console.setColours(kWhite, 0);
  writeCells(console, entry.dosName, kNameCells);
  console.setColours(kCyan, 0);
  std::string_view host = entry.hostName;
  // A host name that differs only in case, such as Music for MUSIC, is left out; blanks take its
  // place.
  if (upper(host) == entry.dosName) host = {};
  const int room = kTextCells - kNameCells;
  if (static_cast<int>(host.size()) > room) {
    console.write(host.substr(0, static_cast<size_t>(room - 1)));
    console.write(std::string_view(&kCutMark, 1));
  } else {
    writeCells(console, host, room);
  }
}

// Goes through all visible rows, even those past the last entry, so nothing of a longer listing
// stays behind.
void drawEntries(Console& console, const PickerListing& listing, size_t top) {
  for (int i = 0; i < kVisibleRows; ++i) {
    const size_t k = top + static_cast<size_t>(i);
    const int row = kFirstEntryRow + i;
    if (k < listing.entries.size()) {
      drawEntry(console, listing.entries[k], row);
      continue;
    }
    console.moveTo(row, kTextColumn);
    console.setColours(kCyan, 0);
    // A note goes on the first free row alone. One entry still counts as no folders, since it may
    // be just the "..".
    std::string_view note;
    if (k == listing.entries.size() && !listing.readable) note = "(this folder cannot be read)";
    else if (k == listing.entries.size() && listing.entries.size() <= 1) note = "(no folders in it)";
    writeCells(console, note, kTextCells);
  }
}

}  // namespace

PickerListing listForPicker(FileSystem& files, const std::string& folder) {
  PickerListing listing{folder, {}, true};
  std::optional<std::vector<FolderName>> found = files.listFolders(folder);
  if (found) {
    listing.entries = std::move(*found);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderName& a, const FolderName& b) { return a.dosName < b.dosName; });
  } else {
    listing.readable = false;
  }
  // Put in after the sort so that it stays first, and also when the folder cannot be read, so
  // there is still a way up.
  if (parentDirectory(folder)) listing.entries.insert(listing.entries.begin(), {"..", ".."});
  return listing;
}

// Searches from the given entry round past the end and ignores case. Without includingFrom it
// starts one further on, but step reaches count, so the starting entry is tried last and a sole
// match finds itself. The listing must not be empty, as the index is taken modulo the count.
std::optional<size_t> nextStartingWith(const PickerListing& listing, size_t from,
                                       std::string_view prefix, bool includingFrom) {
  const size_t count = listing.entries.size();
  const std::string wanted = upper(prefix);
  for (size_t step = includingFrom ? 0 : 1; step <= count; ++step) {
    const size_t k = (from + step) % count;
    if (upper(listing.entries[k].dosName).starts_with(wanted)) return k;
  }
  return std::nullopt;
}

std::optional<std::string> runFolderPicker(Console& console, FileSystem& files,
                                           const std::string& folder) {
  // Has to be saved before the box is drawn over it.
  const SavedRect covered = saveRect(console, kRow, kColumn, kWidth, kHeight);
  drawBox(console, kRow, kColumn, kWidth, kHeight);
  PickerListing listing = listForPicker(files, folder);
  size_t bar = 0;
  size_t top = 0;
  std::optional<std::string> chosen;
  std::string typed;  // letters typed in a row narrow the jump: D, D1, D19
  for (;;) {
    const size_t count = listing.entries.size();
    // Scrolls no further than needed to bring the bar into view. The subtraction runs only when
    // the bar is at least a page past the top, so it cannot wrap below zero.
    if (bar < top) top = bar;
    if (bar >= top + kVisibleRows) top = bar - kVisibleRows + 1;
    drawPath(console, listing.folder);
    drawEntries(console, listing, top);
    const int barRow = kFirstEntryRow + static_cast<int>(bar - top);
    if (count > 0) toggleHighlight(console, barRow, kTextColumn, kNameCells - 1);
    const Key key = waitKey(console);
    // Toggling the same cells again takes the bar off, so this must come before the bar or the
    // listing changes.
    if (count > 0) toggleHighlight(console, barRow, kTextColumn, kNameCells - 1);
    const size_t last = count == 0 ? 0 : count - 1;
    if (key == keys::Esc) break;
    if (key == keys::Enter && count > 0) {
      chosen = childDirectory(listing.folder, listing.entries[bar].dosName);
      break;
    }
    if (key == keys::Up && bar > 0) --bar;
    if (key == keys::Down && bar < last) ++bar;
    // Compared before subtracting, because an unsigned value would wrap round instead of going
    // negative.
    if (key == keys::PgUp) bar = bar > size_t(kVisibleRows) ? bar - kVisibleRows : 0;
    if (key == keys::PgDn) bar = std::min(last, bar + kVisibleRows);
    if (key == keys::Home) bar = 0;
    if (key == keys::End) bar = last;
    if (key == keys::Backspace) {
      if (std::optional<std::string> parent = parentDirectory(listing.folder)) {
        // The bar comes to rest on the folder just left.
        std::string left = listing.folder.substr(parent->size());
        if (!left.empty()) left.pop_back();
        listing = listForPicker(files, *parent);
        // Reset first, so the bar rests on the first entry if the folder left is not in the
        // parent's listing.
        bar = top = 0;
        for (size_t k = 0; k < listing.entries.size(); ++k)
          if (listing.entries[k].dosName == upper(left)) bar = k;
      }
    }
    const bool letter = key.kind == Key::Kind::Plain && std::isalnum(key.code);
    // Any other key, arrows included, ends the run of letters.
    if (!letter) {
      typed.clear();
    } else if (count > 0) {
      const char c = static_cast<char>(key.code);
      // A longer prefix may still fit the entry under the bar, so that one is tried first: after D
      // on D19, 1 stays there. If the longer prefix fits nothing, the letter starts a new run from
      // the next entry, so pressing D again steps through the D names when none starts with DD. If
      // that fails too, bar and run stay as they are.
      if (auto longer = nextStartingWith(listing, bar, typed + c, true); longer && !typed.empty()) {
        bar = *longer;
        typed += c;
      } else if (auto next = nextStartingWith(listing, bar, std::string(1, c), false)) {
        bar = *next;
        typed.assign(1, c);
      }
    }
  }
  restoreRect(console, kRow, kColumn, kWidth, kHeight, covered);
  console.setColours(kWhite, 0);
  return chosen;
}

}  // namespace zem
