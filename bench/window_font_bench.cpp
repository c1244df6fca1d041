// The window's VGA font: building it from the console fonts (goal: a few milliseconds,
// it happens once per height) and painting a whole 80-column screen with it, against a
// plain fill of the same pixels and the 16.7 ms of one frame at 60 Hz.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "window_font/cell_painter.h"
#include "window_font/vga_font.h"

namespace {

constexpr int kRounds = 50;
constexpr int kColumns = 80;

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Times {
  double best = 1e18, median = 0;
};

// Runs the work once per round, passing the round number so it can vary what it does, and times
// each call on its own.
template <typename Work>
Times measure(Work work) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work(round);
    times.push_back(since(start));
  }
  Times result;
  std::sort(times.begin(), times.end());
  result.best = times.front();
  // Sorting put the fastest run first; with 50 rounds this takes index 25, the upper of the two
  // middle values.
  result.median = times[times.size() / 2];
  return result;
}

}  // namespace

int main() {
  std::printf("window font, %d rounds, milliseconds\n", kRounds);
  for (int height : {8, 16}) {
    // Both heights give 400 pixel lines (50 x 8 or 25 x 16), so their paint and fill times cover
    // equally many pixels.
    const int rows = height == 8 ? 50 : 25;
    std::string error;
    // Timed apart from the rounds below, which would otherwise hide a slower first load in their
    // best and median.
    const auto start = std::chrono::steady_clock::now();
    const std::optional<zem::VgaFont> font = zem::loadVgaFont(height, error);
    const double first = since(start);
    if (!font) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const Times load = measure([&](int) { zem::loadVgaFont(height, error); });
    std::printf("  load %2d rows       first %6.3f  best %6.3f  median %6.3f   (goal: a few ms)\n",
                height, first, load.best, load.median);

    // The pitch counts pixels, not bytes, and equals the width, so the fill touches exactly the
    // painted pixels.
    const int width = kColumns * 8, pitch = width;
    std::vector<uint32_t> pixels(std::size_t(pitch) * rows * height);
    const Times paint = measure([&](int round) {
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
          // Shifts characters and colours each round: row 1, column 0, round 3 gives cell 83, so
          // character 83, foreground 83 & 15 = 3 and background 83 >> 4 & 7 = 5. Larger cells wrap
          // to their low byte as characters.
          const int cell = row * kColumns + column + round;
          zem::paintCell(pixels.data(), pitch, column, row, *font, uint8_t(cell),
                         zem::vgaPixel(cell & 15), zem::vgaPixel(cell >> 4 & 7));
        }
      }
    });
    const Times fill = measure([&](int round) {
      std::fill(pixels.begin(), pixels.end(), zem::vgaPixel(round & 15));
    });
    std::printf("  paint 80 x %d      best %6.3f  median %6.3f   plain fill %6.3f  ratio %.1f"
                "   (one frame at 60 Hz: 16.7)\n",
                rows, paint.best, paint.median, fill.median, paint.median / fill.median);
  }
  return 0;
}
