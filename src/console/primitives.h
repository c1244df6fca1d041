// The screen pieces every screen of the shell shares, drawn through the Console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key.h"

namespace zem {

// Under a command that failed, so that its messages are read before the screen returns.
inline constexpr const char* kPressAnyKeyToReturn = "Press any key to return.";

// The message area of the main screen: rows 46 to 48, columns 3 to 43.
inline constexpr int kMessageAreaFirstColumn = 3;
inline constexpr int kMessageAreaLastColumn = 43;

// The title line of every screen, 80 characters.
std::string bannerText();

// Attribute first, character second, row by row: 2 * width * height bytes.
using SavedRect = std::string;

void drawBox(Console& console, int row, int column, int width, int height);
void clearMessageArea(Console& console);
SavedRect saveRect(const Console& console, int row, int column, int width, int height);
void restoreRect(Console& console, int row, int column, int width, int height,
                 const SavedRect& saved);
void toggleHighlight(Console& console, int row, int column, int cells);
Key waitKey(Console& console);  // letters a..z come back as A..Z
void showTitleScreen(Console& console);

}  // namespace zem
