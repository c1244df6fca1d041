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

}  // namespace
}  // namespace zem
