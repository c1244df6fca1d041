// The screen painted in the VGA font; see window_picture.h.
#include "window/window_picture.h"

#include "window/vterm_screen.h"
#include "window_font/cell_painter.h"

namespace zem::window {

namespace {

// Paints a VtermScreen into a buffer of 32-bit pixels. Both fonts are loaded up front, so paint
// can change between them whenever the row count does. Each paint picks the font, sizes the
// buffer, fills the cells and lays the cursor over them last, as the cells would cover it.
constexpr int kLowFont = 8;
constexpr int kTallFont = 16;
constexpr int kTallestTallScreen = 25;

// The VGA's cursor in text mode: the two lines above the cell's last one of 16, the
// last two of 8.
int firstCursorLine(int cellHeight) { return cellHeight == kTallFont ? 13 : 6; }
constexpr int kCursorLines = 2;

}  // namespace

// 25 rows of 16 and 50 rows of 8 both make 400 lines; 43 rows of 8 make 344.
int cellHeightFor(int rows) { return rows <= kTallestTallScreen ? kTallFont : kLowFont; }

std::optional<WindowPicture> WindowPicture::load(std::string& error, const std::string& fontFolder) {
  auto low = loadVgaFont(kLowFont, error, fontFolder);
  if (!low) return std::nullopt;
  auto tall = loadVgaFont(kTallFont, error, fontFolder);
  if (!tall) return std::nullopt;
  return WindowPicture(std::move(*low), std::move(*tall));
}

void WindowPicture::paint(const VtermScreen& screen) {
  const VgaFont& font = cellHeightFor(screen.rows()) == kTallFont ? tall_ : low_;
  cellHeight_ = font.height;
  width_ = kCellWidth * kWindowColumns;
  height_ = screen.rows() * cellHeight_;
  // Resizing may move the buffer, so a pointer from pixels() must not be kept across a paint.
  pixels_.resize(std::size_t(width_) * std::size_t(height_));
  for (int row = 0; row < screen.rows(); ++row) {
    for (int column = 0; column < kWindowColumns; ++column) {
      const ScreenCell cell = screen.cell(row, column);
      paintCell(pixels_.data(), width_, column, row, font, cell.glyph, vgaPixel(cell.foreground),
                vgaPixel(cell.background));
    }
  }
  paintCursor(screen, font);
}

void WindowPicture::paintCursor(const VtermScreen& screen, const VgaFont& font) {
  const CursorPlace cursor = screen.cursor();
  if (!cursor.visible || cursor.row < 0 || cursor.row >= screen.rows() || cursor.column < 0 ||
      cursor.column >= kWindowColumns)
    return;
  const uint32_t colour = vgaPixel(screen.cell(cursor.row, cursor.column).foreground);
  const int top = cursor.row * font.height + firstCursorLine(font.height);
  for (int line = top; line < top + kCursorLines; ++line)
    for (int x = cursor.column * kCellWidth; x < (cursor.column + 1) * kCellWidth; ++x)
      pixels_[std::size_t(line) * std::size_t(width_) + std::size_t(x)] = colour;
}

}  // namespace zem::window
