// Code page 437 glyphs and the DOS-to-ANSI colour map.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zem {
namespace {

TEST(Cp437, GlyphsTheShellDraws) {
  struct Case {
    uint8_t code;
    const char* utf8;
  };
  // The byte strings the demo draws are spot-checked here: 0xB4, 0xC4 and 0xC3 are the rows 180,
  // 196 and 195.
  const Case cases[] = {
      {0, " "},      {1, "☺"},      {26, "→"},     {27, "←"},     {31, "▼"},
      {65, "A"},     {127, "⌂"},    {128, "Ç"},    {180, "┤"},    {195, "├"},
      {196, "─"},    {219, "█"},    {220, "▄"},    {221, "▌"},    {222, "▐"},
      {223, "▀"},    {251, "√"},    {255, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437ToUtf8(c.code), c.utf8) << int(c.code);
}

// A slipped row in the table shows up as a duplicate or as a wrong way back.
TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> seen;
  // The loop starts at 1 because codes 0 and 32 share U+0020: with 0 included, 32 would count as a
  // duplicate, and the way back from a blank gives 32, not 0.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(uint8_t(code));
    EXPECT_TRUE(seen.insert(glyph).second) << code;
    EXPECT_EQ(unicodeToCp437(glyph), uint8_t(code)) << code;
  }
  EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
}

TEST(Cp437, Utf8Lengths) {
  std::string out;
  appendUtf8(out, U'A');
  appendUtf8(out, U'é');
  appendUtf8(out, U'█');
  // One glyph for each branch of appendUtf8: 1, 2, 3 and 4 bytes, ten in all.
  appendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "Aé█\xF0\x9F\x98\x80");
}

TEST(Cp437, DosColoursAsAnsi) {
  struct Case {
    int dos;
    int foreground;
    int background;
  };
  const Case cases[] = {
      {0, 30, 40},  {1, 34, 44},  {2, 32, 42},  {3, 36, 46},  {4, 31, 41},  {5, 35, 45},
      {6, 33, 43},  {7, 37, 47},  {8, 90, 40},  {9, 94, 44},  {10, 92, 42}, {11, 96, 46},
      {12, 91, 41}, {13, 95, 45}, {14, 93, 43}, {15, 97, 47},
  };
  // Colour 9 has low bits 1, hue 4, and bit 8 set: foreground 90 + 4 = 94. The background drops
  // bit 8, so it is 44, as for colour 1.
  for (const Case& c : cases) {
    EXPECT_EQ(ansiForeground(c.dos), c.foreground) << c.dos;
    EXPECT_EQ(ansiBackground(c.dos), c.background) << c.dos;
  }
}

}  // namespace
}  // namespace zem
