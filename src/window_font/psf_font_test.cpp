// Reading PC Screen Fonts of both versions: bitmaps, the Unicode table with its
// sequences left out, gzip and plain files, and damaged fonts refused.
#include "window_font/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "testing/temp_dir.h"

namespace zem {
namespace {

std::string le16(unsigned value) { return {char(value & 0xFF), char(value >> 8)}; }
std::string le32(uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

// Version 1, 256 glyphs of 2 rows (glyph g: rows g and 255 - g); glyph 1 shows A and Ω,
// glyph 2 shows B and the sequence C + combining acute, glyph 3 shows A too.
std::string version1() {
  std::string bytes = "\x36\x04\x02\x02";
  for (int g = 0; g < 256; ++g) bytes += {char(g), char(255 - g)};
  for (int g = 0; g < 256; ++g) {
    if (g == 1) bytes += le16('A') + le16(0x03A9);
    if (g == 2) bytes += le16('B') + le16(0xFFFE) + le16('C') + le16(0x0301);
    if (g == 3) bytes += le16('A');
    bytes += le16(0xFFFF);
  }
  return bytes;
}

// Version 2, 3 glyphs 10 pixels wide (2 bytes a row) and 2 rows; UTF-8 of one to four
// bytes, and a sequence after glyph 1's characters.
std::string version2() {
  std::string bytes = "\x72\xB5\x4A\x86" + le32(0) + le32(32) + le32(1) + le32(3) + le32(4) +
                      le32(2) + le32(10);
  for (int k = 0; k < 12; ++k) bytes += char(0x10 + k);
  bytes += "x\xFF";
  bytes += "\xC3\xA9\xE2\x96\x88\xFE" "e\xCC\x81\xFF";  // é █, then e + combining acute
  bytes += "\xF0\x9F\x98\x80\xFF";                       // 😀
  return bytes;
}

TEST(PsfFont, ReadsBothVersionsWithTheirTables) {
  std::string error;
  const std::optional<PsfFont> one = parsePsfFont(version1(), error);
  ASSERT_TRUE(one) << error;
  EXPECT_EQ(one->width, 8);
  EXPECT_EQ(one->height, 2);
  EXPECT_EQ(one->glyphCount, 256);
  EXPECT_EQ(one->glyph(200)[0], 200);
  EXPECT_EQ(one->glyph(200)[1], 55);
  const std::unordered_map<char32_t, int> table1 = {{U'A', 1}, {U'Ω', 1}, {U'B', 2}};
  EXPECT_EQ(one->glyphOf, table1);

  const std::optional<PsfFont> two = parsePsfFont(version2(), error);
  ASSERT_TRUE(two) << error;
  EXPECT_EQ(two->width, 10);
  EXPECT_EQ(two->height, 2);
  EXPECT_EQ(two->bytesPerGlyph, 4);
  EXPECT_EQ(two->glyphCount, 3);
  EXPECT_EQ(two->glyph(2)[3], 0x1B);
  const std::unordered_map<char32_t, int> table2 = {{U'x', 0}, {U'é', 1}, {U'█', 1}, {U'😀', 2}};
  EXPECT_EQ(two->glyphOf, table2);
}

TEST(PsfFont, DamagedFontsAreRefused) {
  struct Case {
    std::string bytes;
    const char* error;
  };
  const std::string one = version1(), two = version2();
  std::string badUtf8 = two;
  badUtf8[32 + 12] = char(0x80);  // a continuation byte where a character starts
  std::string badSize = two;
  badSize[20] = 5;  // bytes per glyph that do not match 2 rows of 10 pixels
  const Case cases[] = {
      {"", "is not a PSF font"},
      {"\x36\x05\x02\x02", "is not a PSF font"},
      {one.substr(0, 4 + 511), "ends inside its glyphs"},
      {one.substr(0, one.size() - 1), "ends inside its Unicode table"},
      {two.substr(0, 31), "is not a PSF font"},
      {two.substr(0, 40), "ends inside its glyphs"},
      {two.substr(0, two.size() - 1), "ends inside its Unicode table"},
      {badUtf8, "has bad UTF-8 in its Unicode table"},
      {badSize, "has a bad header"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(parsePsfFont(c.bytes, error), std::nullopt) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(PsfFont, ReadsGzipAndPlainFilesAndNamesTheFileOnFailure) {
  testing::TempDir dir;
  const std::string font = version2();
  const std::string plain = dir.write("plain.psf", font).string();
  const std::string packed = (dir.path() / "packed.psf.gz").string();
  gzFile file = gzopen(packed.c_str(), "wb");
  ASSERT_TRUE(file);
  ASSERT_EQ(gzwrite(file, font.data(), unsigned(font.size())), int(font.size()));
  ASSERT_EQ(gzclose(file), Z_OK);
  for (const std::string& path : {plain, packed}) {
    std::string error;
    const std::optional<PsfFont> read = readPsfFont(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->bitmaps, parsePsfFont(font, error)->bitmaps) << path;
    EXPECT_EQ(read->glyphOf.at(U'😀'), 2) << path;
  }
  const std::string damaged = dir.write("damaged.psf", font.substr(0, 40)).string();
  std::string error;
  EXPECT_EQ(readPsfFont(damaged, error), std::nullopt);
  EXPECT_EQ(error, damaged + ": ends inside its glyphs");
  const std::string missing = (dir.path() / "missing.psf.gz").string();
  EXPECT_EQ(readPsfFont(missing, error), std::nullopt);
  EXPECT_EQ(error, missing + ": No such file or directory");
}

}  // namespace
}  // namespace zem
