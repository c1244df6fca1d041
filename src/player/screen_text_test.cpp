#include "player/screen_text.h"

#include <gtest/gtest.h>

namespace zem {
namespace {

TEST(ScreenText, Utf8BecomesCodePage437) {
  EXPECT_EQ(screenText("Caf\xc3\xa9 \xe2\x96\x88"), "Caf\x82 \xdb");  // é and █
  EXPECT_EQ(screenText("\xe2\x82\xac"), "?") << "the euro sign is not in the code page";
  EXPECT_EQ(screenText("a\tb\nc"), "a b c");
  EXPECT_EQ(screenText("\xff\xc3"), "??") << "broken sequences";
}

TEST(ScreenText, CodePage437BytesBecomeUtf8AndBackAgain) {
  const std::string dosText = "\x82t\xe9 \x01\r\n";
  EXPECT_EQ(utf8FromCp437(dosText), "\xc3\xa9t\xce\x98  \r\n");
  EXPECT_EQ(screenText(utf8FromCp437("\x82t\xe9")), "\x82t\xe9");
}

// Nothing a terminal takes for a control sequence comes through: not C0 or DEL (shown as
// the console shows them), not C1 in UTF-8, not a lone byte a legacy terminal reads as CSI.
TEST(ScreenText, PlainTextStartsNoControlSequence) {
  const struct {
    const char* name;
    std::string utf8, plain;
  } cases[] = {
      {"escape and bell", "\x1b]0;T\x07", "\u2190]0;T\u2022"},
      {"line ends and tab", "a\r\n\tb", "a\u266a\u25d9\u25cbb"},
      {"the house", "\x7f", "\u2302"},
      {"C1 control in UTF-8", "\xc2\x9b" "2J", "?2J"},
      {"a raw CSI byte", "\x9b" "2J", "?2J"},
      {"an overlong escape", "\xe0\x80\x9b", "\u2190"},
      {"a truncated sequence at the end", "ok\xe2\x96", "ok??"},
      {"text stays as it is", "Caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x8e\xb5 ~", "Caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x8e\xb5 ~"},
  };
  for (const auto& c : cases) EXPECT_EQ(plainText(c.utf8), c.plain) << c.name;
}

}  // namespace
}  // namespace zem
