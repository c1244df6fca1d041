// Where each part of the player's screen goes, from the top: four rows of facts about the
// song, one row per channel, the instrument names with the song message, a message row
// when there is something to say, and the keys on the last row. When the two lists do not
// both fit, each one that is cut gets a share of the rows and gives its last row to a line
// that says what is off screen; nothing ever overlaps.
#pragma once

namespace zem {

struct ListArea {
  int top = 0;       // first row; 0 when the list has no rows
  int rows = 0;      // rows on the screen, the line of what is off screen included
  bool cut = false;  // more lines than rows: the last row says what is off screen
  int visible() const;   // rows that show lines of the list
  int markerRow() const; // 0 when not cut
};

struct ScreenLayout {
  static constexpr int kHeadRows = 4;
  int rows = 25;
  ListArea channels;
  ListArea names;
  int messageRow = 0;  // 0: none
  int keysRow = 25;
  // The rows between the head and the message or keys row.
  int bodyTop() const { return kHeadRows + 1; }
  int bodyBottom() const { return (messageRow ? messageRow : keysRow) - 1; }
};

// `channelLines` and `nameLines` are what each list shows when nothing is cut.
ScreenLayout layoutScreen(int rows, int channelLines, int nameLines, bool withMessage);

}  // namespace zem
