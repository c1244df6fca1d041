// The screen pieces every screen of the shell shares: banner, box frame, message area,
// saved rectangles, the highlight bar, the key wait and the title screen.
#include "console/primitives.h"

#include <cstddef>

namespace zem {

namespace {

constexpr uint8_t kBoxTop = 220;     // lower half block
constexpr uint8_t kBoxLeft = 221;    // left half block
constexpr uint8_t kBoxRight = 222;   // right half block
constexpr uint8_t kBoxBottom = 223;  // upper half block
constexpr uint8_t kHighlight = 127;  // white on light grey

bool isOnScreen(const Console& console, int row, int column) {
  return row >= 1 && row <= console.rows() && column >= 1 && column <= ScreenGrid::kColumns;
}

void writeRun(Console& console, uint8_t character, int count) {
  if (count > 0) console.write(std::string(static_cast<std::size_t>(count), char(character)));
}

}  // namespace

std::string bannerText() {
  std::string banner = " Zemtone Shell version 2.1";
  banner.resize(ScreenGrid::kColumns, ' ');
  return banner;
}

// A thin frame around a black interior: dark grey top and left, light blue bottom and
// right, the blue background showing in the outer halves of the top and bottom rows.
void drawBox(Console& console, int row, int column, int width, int height) {
  console.setColours(8, 1);
  console.moveTo(row, column);
  writeRun(console, kBoxTop, width);
  for (int r = row + 1; r <= row + height - 2; ++r) {
    console.setColours(8, 0);
    console.moveTo(r, column);
    writeRun(console, kBoxLeft, 1);
    writeRun(console, ' ', width - 2);
    console.setColours(9, 0);
    writeRun(console, kBoxRight, 1);
  }
  console.setColours(9, 1);
  console.moveTo(row + height - 1, column);
  writeRun(console, kBoxBottom, width);
  console.setColours(15, 0);
}

void clearMessageArea(Console& console) {
  for (int row = 46; row <= 48; ++row) {
    console.moveTo(row, kMessageAreaFirstColumn);
    writeRun(console, ' ', kMessageAreaLastColumn - kMessageAreaFirstColumn + 1);
  }
  console.moveTo(46, kMessageAreaFirstColumn);
}

SavedRect saveRect(const Console& console, int row, int column, int width, int height) {
  SavedRect saved;
  saved.reserve(static_cast<std::size_t>(2 * width * height));
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) {
      saved += char(console.cellAttribute(r, c));
      saved += char(console.cellCharacter(r, c));
    }
  }
  return saved;
}

void restoreRect(Console& console, int row, int column, int width, int height,
                 const SavedRect& saved) {
  std::size_t next = 0;
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width && next + 1 < saved.size(); ++c, next += 2) {
      if (!isOnScreen(console, r, c)) continue;
      const auto attribute = static_cast<uint8_t>(saved[next]);
      console.setColours(attribute % 16, attribute / 16);
      console.moveTo(r, c);
      writeRun(console, static_cast<uint8_t>(saved[next + 1]), 1);
    }
  }
}

// Twice over the same cells shows the bar and then leaves them white on black.
void toggleHighlight(Console& console, int row, int column, int cells) {
  for (int c = column; c < column + cells; ++c) {
    if (!isOnScreen(console, row, c)) continue;
    const uint8_t character = console.cellCharacter(row, c);
    if (console.cellAttribute(row, c) == kHighlight) {
      console.setColours(15, 0);
    } else {
      console.setColours(15, 7);
    }
    console.moveTo(row, c);
    writeRun(console, character, 1);
  }
}

Key waitKey(Console& console) {
  Key key = console.readKey();
  while (key.isNone()) key = console.readKey();
  if (key.kind == Key::Kind::Plain && key.code >= 'a' && key.code <= 'z') {
    key.code = static_cast<uint8_t>(key.code - 'a' + 'A');
  }
  return key;
}

void showTitleScreen(Console& console) {
  console.setColours(7, 0);
  console.clear();
  console.setColours(15, 4);
  console.moveTo(1, 1);
  console.write(bannerText());
  console.setColours(14, 1);
  console.moveTo(2, 1);
  writeRun(console, ' ', 2 * ScreenGrid::kColumns);
  console.moveTo(2, 1);
}

}  // namespace zem
