/*
 * Turns instrument names and a song message into rows for a two-column list. The message is cut
 * into lines first, and those lines are then passed on to be set under a heading after the paired
 * names. The row count is worked out by arithmetic and matches the rows built when the names make
 * one page.
 */
#include "player/name_list.h"

#include <algorithm>

namespace zem {

std::vector<std::string> messageLines(const std::string& message, size_t width) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= message.size()) {
    size_t end = message.find_first_of("\r\n", at);
    if (end == std::string::npos) end = message.size();
    std::string line = message.substr(at, end - at);
    // Runs at least once, so a blank line inside the message keeps its row. The width must be
    // above 0, or the line would never shrink.
    do {
      lines.push_back(line.substr(0, width));
      line.erase(0, std::min(width, line.size()));
    } while (!line.empty());
    at = end + (message.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
  return lines;
}

int nameLineCount(int names, const std::vector<std::string>& message) {
  const int messageRows = message.empty() ? 0 : static_cast<int>(message.size()) + 1;
  return (std::max(names, 0) + 1) / 2 + messageRows;
}

std::vector<NameLine> nameLines(int names, const std::vector<std::string>& message, int pageRows) {
  std::vector<NameLine> lines;
  if (pageRows <= 0) pageRows = std::max((names + 1) / 2, 1);
  for (int first = 0; first < names; first += 2 * pageRows) {
    const int onPage = std::min(2 * pageRows, names - first);
    const int rows = std::min(pageRows, onPage);
    for (int row = 0; row < rows; ++row) {
      NameLine line;
      line.left = first + row;
      // With 5 names in 3 rows, row 2 would pair with index 5, which is past the end, so its right
      // side stays -1.
      if (row + pageRows < onPage) line.right = first + row + pageRows;
      lines.push_back(line);
    }
  }
  if (message.empty()) return lines;
  NameLine heading;
  heading.heading = true;
  lines.push_back(heading);
  for (const std::string& text : message) {
    NameLine line;
    line.text = text;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zem
