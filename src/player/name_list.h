// The lines of the lower list: the instrument names in two columns, then the song
// message. Names run down the left column and go on at the top of the right one, page
// by page, so that a greeting spread over the names reads in order on every page.
#pragma once

#include <string>
#include <vector>

namespace zem {

struct NameLine {
  int left = -1;   // the index of the name in the left column; -1 for none
  int right = -1;  // in the right column
  bool heading = false;  // the line above the song message
  std::string text;      // a line of the song message
  bool isMessage() const { return left < 0 && right < 0; }
};

// The song message cut into screen lines of at most `width` characters; none for an
// empty message. Line ends may be CR, LF or both.
std::vector<std::string> messageLines(const std::string& message, size_t width);

// With `pageRows` 0 the names make one page: as many rows as half the names, rounded up.
std::vector<NameLine> nameLines(int names, const std::vector<std::string>& message, int pageRows);

// The lines when nothing is cut.
int nameLineCount(int names, const std::vector<std::string>& message);

}  // namespace zem
