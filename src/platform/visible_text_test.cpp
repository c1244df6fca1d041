#include "platform/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem {
namespace {

using namespace std::string_literals;

// Pieces as a pipe may deliver them, and everything handed on, the end included.
TEST(VisibleText, ControlsBecomeGlyphsAndUtf8Passes) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string shown;
  };
  const Case cases[] = {
      {"a window title", {"Extracting \x1b]0;owned\x07" "A.MOD\r\n"},
       "Extracting \u2190]0;owned\u2022A.MOD\r\n"},
      {"a clear screen split", {"\x1b[", "2J\tok\n"}, "\u2190[2J\tok\n"},
      {"backspace, DEL, NUL", {"a\bb\x7f"s + '\0' + "c"}, "a\u25d8b\u2302 c"},
      {"UTF-8 split anywhere", {"caf\xc3", "\xa9 \xe2\x94", "\x80"}, "caf\u00e9 \u2500"},
      {"a C1 CSI as UTF-8 and raw", {"\xc2\x9b" "2J \x9b" "2J"}, "\u252c\u00a22J \u00a22J"},
      {"an overlong ESC, a surrogate", {"\xc0\x9b \xed\xa0\x80"}, "\u2514\u00a2 \u03c6\u00e1\u00c7"},
      {"a character cut off at the end", {"ok \xe2\x94"}, "ok \u0393\u00f6"},
  };
  for (const Case& c : cases) {
    VisibleText text;
    std::string shown;
    for (const auto& piece : c.pieces) shown += text.pass(piece);
    shown += text.rest();
    EXPECT_EQ(shown, c.shown) << c.what;
  }
}

// Nothing is held back that could already be shown: a question without a line end
// reaches the user while the tool waits for the answer.
TEST(VisibleText, OnlyAnUnfinishedCharacterIsHeld) {
  VisibleText text;
  EXPECT_EQ(text.pass("Overwrite? \x1b"), "Overwrite? \u2190");
  EXPECT_EQ(text.pass("\xc3"), "");
  EXPECT_EQ(text.pass("\xa9"), "\u00e9");
  EXPECT_EQ(text.rest(), "");
}

}  // namespace
}  // namespace zem
