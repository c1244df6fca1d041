// The VGA font built from the console fonts: every code drawn, the blocks exact, glyphs
// as the font files hold them, box pieces that join, and the failures named.
#include "window_font/vga_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <set>
#include <vector>

#include "testing/temp_dir.h"

namespace zem {
namespace {

const std::string kFonts = "/usr/share/consolefonts";
constexpr int kHeights[] = {8, 16};

// The fonts come with console-setup-linux, which scripts/install-deps.sh installs: a
// machine without them fails here rather than skipping.
VgaFont load(int height) {
  std::string error;
  std::optional<VgaFont> font = loadVgaFont(height, error);
  EXPECT_TRUE(font) << error;
  return font.value_or(VgaFont{});
}

// The whole file decompressed, read past the font reader.
std::string gunzip(const std::string& path) {
  std::string bytes;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return bytes;
  char buffer[4096];
  for (int count; (count = gzread(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, count);
  gzclose(file);
  return bytes;
}

TEST(VgaFont, EveryCodeButTheBlanksHasAGlyphOfItsOwn) {
  for (int height : kHeights) {
    const VgaFont font = load(height);
    ASSERT_EQ(font.height, height);
    std::set<std::array<uint8_t, 16>> seen;
    for (int code = 0; code < 256; ++code) {
      const std::array<uint8_t, 16>& glyph = font.glyphs[std::size_t(code)];
      const bool blank = code == 0 || code == 32 || code == 255;
      const bool empty = glyph == std::array<uint8_t, 16>{};
      EXPECT_EQ(empty, blank) << "height " << height << " code " << code;
      // A glyph standing in for another character (═ drawn as ─) would show twice.
      if (!blank) {
        EXPECT_TRUE(seen.insert(glyph).second) << "height " << height << " code " << code;
      }
    }
  }
}

TEST(VgaFont, BlocksFillExactlyTheirPartOfTheCell) {
  for (int height : kHeights) {
    const VgaFont font = load(height);
    for (int y = 0; y < height; ++y) {
      const bool top = y < height / 2;
      const auto row = [&](int code) { return font.glyphs[std::size_t(code)][std::size_t(y)]; };
      EXPECT_EQ(row(219), 0xFF) << height << " █ row " << y;
      EXPECT_EQ(row(223), top ? 0xFF : 0x00) << height << " ▀ row " << y;
      EXPECT_EQ(row(220), top ? 0x00 : 0xFF) << height << " ▄ row " << y;
      EXPECT_EQ(row(221), 0xF0) << height << " ▌ row " << y;
      EXPECT_EQ(row(222), 0x0F) << height << " ▐ row " << y;
    }
  }
}

// Glyphs taken from the files at their place in the font, without the Unicode table.
TEST(VgaFont, GlyphsAreTheFontFilesBytes) {
  struct Case {
    int height;
    const char* file;
    int index;  // of the glyph in the file
    uint8_t code;
  };
  const Case cases[] = {
      {16, "Lat15-VGA16", 65, 'A'},      {8, "Lat15-VGA8", 65, 'A'},
      {16, "Lat15-VGA16", 130, 130},     {8, "Lat15-VGA8", 130, 130},      // é
      {16, "FullGreek-VGA16", 205, 205}, {8, "FullGreek-VGA8", 205, 205},  // ═
      {16, "FullGreek-VGA16", 15, 1},    {8, "FullGreek-VGA8", 187, 1},    // ☺
      {16, "FullGreek-VGA16", 149, 30},  {8, "FullGreek-VGA8", 256, 30},   // ▲
  };
  for (const Case& c : cases) {
    const std::string bytes = gunzip(kFonts + "/" + c.file + ".psf.gz");
    ASSERT_GE(bytes.size(), 4u + (c.index + 1) * c.height) << c.file;
    ASSERT_EQ(bytes.substr(0, 2), "\x36\x04") << c.file;  // version 1: a 4-byte header
    ASSERT_EQ(int(uint8_t(bytes[3])), c.height) << c.file;
    const VgaFont font = load(c.height);
    for (int y = 0; y < c.height; ++y) {
      EXPECT_EQ(font.glyphs[c.code][std::size_t(y)], uint8_t(bytes[4 + c.index * c.height + y]))
          << c.file << " code " << int(c.code) << " row " << y;
    }
  }
}

std::vector<uint8_t> rowsOf(const char* const* picture, int height) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    uint8_t row = 0;
    for (int x = 0; x < 8; ++x) row = uint8_t(row << 1 | (picture[y][x] == '#'));
    rows.push_back(row);
  }
  return rows;
}

TEST(VgaFont, LinesAndPointersWhereTheVgaDrawsThem) {
  const char* const single16[] = {
      "........", "........", "........", "........", "........", "........", "........", "########",
      "........", "........", "........", "........", "........", "........", "........", "........"};
  const char* const double8[] = {
      "........", "........", "########", "........", "########", "........", "........", "........"};
  const char* const pointer16[] = {
      "........", "........", "#.......", "##......", "###.....", "####....", "#####...", "#######.",
      "#####...", "####....", "###.....", "##......", "#.......", "........", "........", "........"};
  const char* const pointer8[] = {
      "......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.", "........"};
  struct Case {
    int height;
    uint8_t code;
    const char* const* picture;
  };
  const Case cases[] = {{16, 196, single16}, {8, 205, double8}, {16, 16, pointer16}, {8, 17, pointer8}};
  for (const Case& c : cases) {
    const VgaFont font = load(c.height);
    const std::array<uint8_t, 16>& glyph = font.glyphs[c.code];
    EXPECT_EQ(std::vector<uint8_t>(glyph.begin(), glyph.begin() + c.height),
              rowsOf(c.picture, c.height))
        << "height " << c.height << " code " << int(c.code);
  }
}

// Each piece's arms reach the cell's edges where ─ and ═ reach the sides and │ and ║ the
// top and bottom, so that pieces side by side and one above the other join.
TEST(VgaFont, BoxPiecesJoinCellToCell) {
  struct Piece {
    uint8_t code;
    const char* arms;  // left, right, up, down: 0 none, 1 single, 2 double
  };
  const Piece pieces[] = {
      {179, "0011"}, {180, "1011"}, {181, "2011"}, {182, "1022"}, {183, "1002"}, {184, "2001"},
      {185, "2022"}, {186, "0022"}, {187, "2002"}, {188, "2020"}, {189, "1020"}, {190, "2010"},
      {191, "1001"}, {192, "0110"}, {193, "1110"}, {194, "1101"}, {195, "0111"}, {196, "1100"},
      {197, "1111"}, {198, "0211"}, {199, "0122"}, {200, "0220"}, {201, "0202"}, {202, "2220"},
      {203, "2202"}, {204, "0222"}, {205, "2200"}, {206, "2222"}, {207, "2210"}, {208, "1120"},
      {209, "2201"}, {210, "1102"}, {211, "0120"}, {212, "0210"}, {213, "0201"}, {214, "0102"},
      {215, "1122"}, {216, "2211"}, {217, "1010"}, {218, "0101"},
  };
  for (int height : kHeights) {
    const VgaFont font = load(height);
    // The rows a side column shows, one bit per row.
    const auto side = [&](uint8_t code, uint8_t column) {
      unsigned rows = 0;
      for (int y = 0; y < height; ++y) rows |= (font.glyphs[code][std::size_t(y)] & column ? 1u : 0u) << y;
      return rows;
    };
    const unsigned horizontal[] = {0, side(196, 0x80), side(205, 0x80)};
    const uint8_t vertical[] = {0, font.glyphs[179][0], font.glyphs[186][0]};
    ASSERT_EQ(std::popcount(horizontal[1]), 1) << height;
    ASSERT_EQ(std::popcount(horizontal[2]), 2) << height;
    ASSERT_EQ(std::popcount(vertical[1]), 2) << height;
    ASSERT_EQ(std::popcount(vertical[2]), 4) << height;
    for (const Piece& piece : pieces) {
      const auto arm = [&](int k) { return piece.arms[k] - '0'; };
      const std::array<uint8_t, 16>& glyph = font.glyphs[piece.code];
      EXPECT_EQ(side(piece.code, 0x80), horizontal[arm(0)]) << height << " left of " << int(piece.code);
      EXPECT_EQ(side(piece.code, 0x01), horizontal[arm(1)]) << height << " right of " << int(piece.code);
      EXPECT_EQ(glyph[0], vertical[arm(2)]) << height << " top of " << int(piece.code);
      EXPECT_EQ(glyph[std::size_t(height - 1)], vertical[arm(3)]) << height << " bottom of " << int(piece.code);
    }
  }
}

TEST(VgaFont, FailuresNameTheFile) {
  struct Case {
    const char* name;    // of the file put in the folder, or null for an empty folder
    std::string bytes;
    std::string message;  // what the error holds after the folder's path
  };
  const std::string eightRows = gunzip(kFonts + "/Lat15-VGA8.psf.gz");
  ASSERT_FALSE(eightRows.empty());
  const Case cases[] = {
      {nullptr, "", "/Lat15-VGA16.psf.gz: No such file or directory"},
      {"Lat15-VGA16.psf.gz", "not a font", "/Lat15-VGA16.psf.gz: is not a PSF font"},
      {"Lat15-VGA16.psf.gz", eightRows, "/Lat15-VGA16.psf.gz: is 8 x 8, not 8 x 16"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    if (c.name) dir.write(c.name, c.bytes);
    std::string error;
    EXPECT_EQ(loadVgaFont(16, error, dir.path().string()), std::nullopt) << c.message;
    EXPECT_EQ(error, dir.path().string() + c.message);
  }
  std::string error;
  EXPECT_EQ(loadVgaFont(14, error), std::nullopt);
  EXPECT_EQ(error, "no VGA font of 14 rows (8 or 16)");
}

}  // namespace
}  // namespace zem
