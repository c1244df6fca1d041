/*
 * Shows a fixed table of text lines in a box and takes the box away at the next key. The cells
 * below are saved before the box is drawn and put back after the key, with the same rectangle in
 * each step. A line's colour follows from its place in the table: the first line and one after an
 * empty line count as headings.
 */
#include "ui/key_help.h"

#include <string>

#include "console/primitives.h"
#include "ui/list_overlay.h"

namespace zem {

namespace {

using namespace list_overlay;

}  // namespace

const std::vector<std::string_view>& keyHelpLines() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The 38 lines use up all the rows the box has for them.
  static const std::vector<std::string_view> lines = {
      "Keys of the file list",
      "",
      "Up Down PgUp PgDn Home End  move the bar",
      "Enter      play the song or the tagged ones;",
      "           on an archive: open it",
      "P          play from the song to the end",
      "Space      tag or untag the song",
      "T          tag every song   U  untag all",
      "I          song information",
      "C  D  R    copy, delete, rename the song",
      "S          sort by file name or by title",
      "N          show another directory: type it;",
      "           Tab completes a folder name, Up",
      "           and Down bring back the folders",
      "           opened before",
      "F          the folder picker (below)",
      "Backspace  the parent folder",
      "/          find a title or name; an empty",
      "           reply finds the next one again",
      "O          a DOS prompt; EXIT returns",
      "Tab Right  the settings panel",
      "Esc        quit; inside an archive: close it",
      "F1         this help",
      "",
      "The folder picker",
      "Up Down PgUp PgDn Home End  move the bar",
      "letters    the next folder beginning so",
      "Enter      show the folder under the bar",
      "Backspace  the parent's folders",
      "Esc        close the picker",
      "",
      "The settings panel",
      "Up Down    move the bar   Tab  the next box",
      "Enter Space  change the line under the bar",
      "Left       back to the list",
      "O          a DOS prompt   Esc  quit",
      "",
      "Press any key to return.",
  };
  return lines;
}

void showKeyHelp(Console& console) {
  const SavedRect covered = saveRect(console, kRow, kColumn, kWidth, kHeight);
  drawBox(console, kRow, kColumn, kWidth, kHeight);
  const auto& lines = keyHelpLines();
  // Height 42 less 4 leaves 38 lines, in rows 5 to 42 of a box that spans rows 3 to 44. Lines
  // beyond that are silently dropped, beginning with the closing one.
  for (size_t i = 0; i < lines.size() && int(i) < kHeight - 4; ++i) {
    // Headings in yellow, as the panel shows its values; the keys in white.
    const bool heading = i == 0 || (i > 0 && lines[i - 1].empty() && !lines[i].empty());
    console.setColours(heading ? 14 : 15, 0);
    console.moveTo(kRow + 2 + int(i), kColumn + 2);
    console.write(lines[i]);
  }
  console.setColours(15, 0);
  waitKey(console);
  restoreRect(console, kRow, kColumn, kWidth, kHeight, covered);
}

}  // namespace zem
