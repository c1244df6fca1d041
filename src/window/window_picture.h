// The whole text screen as pixels: every cell's code page 437 glyph in the VGA font of
// its height (8 x 16 for 25 rows, 8 x 8 for 43 and 50) in the VGA palette, and the
// cursor as the VGA draws it, a line under the cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window_font/vga_font.h"

namespace zem::window {

class VtermScreen;

inline constexpr int kCellWidth = 8;

// The glyph height for a screen of `rows`: the tall font where 25 rows fill 400 lines.
int cellHeightFor(int rows);

class WindowPicture {
 public:
  // Nothing, with `error` set, when a font cannot be read from `fontFolder`.
  static std::optional<WindowPicture> load(std::string& error,
                                           const std::string& fontFolder = "/usr/share/consolefonts");

  void paint(const VtermScreen& screen);

  int width() const { return width_; }
  int height() const { return height_; }
  int cellHeight() const { return cellHeight_; }
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t at(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

 private:
  WindowPicture(VgaFont low, VgaFont tall) : low_(std::move(low)), tall_(std::move(tall)) {}
  void paintCursor(const VtermScreen& screen, const VgaFont& font);

  VgaFont low_;   // 8 x 8
  VgaFont tall_;  // 8 x 16
  int width_ = 0;
  int height_ = 0;
  int cellHeight_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace zem::window
