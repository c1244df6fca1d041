// A small tracker song described without any file format: what every module writer of
// the demo songs turns into the bytes of its own format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zem::demo {

// Notes count semitones upward from C-0; middle C plays a sample at its base rate.
constexpr int kNoNote = -1;
constexpr int kMiddleC = 48;
constexpr int kBaseRate = 8363;

struct Instrument {
  std::string name;
  std::vector<int8_t> data;  // signed 8-bit samples at kBaseRate for middle C
  int volume = 64;           // 0 to 64
  size_t loopStart = 0;      // in samples
  size_t loopLength = 0;     // 0: the sample plays once
  bool loops() const { return loopLength > 0; }
};

struct Cell {
  int note = kNoNote;
  int instrument = 0;  // 1-based; 0 keeps the channel's instrument
  bool empty() const { return note == kNoNote && instrument == 0; }
};

// Rows of cells, one cell per channel; a short row or a missing row is silent.
struct Pattern {
  std::vector<std::vector<Cell>> rows;
  int rowCount() const { return static_cast<int>(rows.size()); }
  Cell at(int row, int channel) const;
};

struct Song {
  std::string title;
  int channels = 4;
  int speed = 6;    // ticks per row
  int tempo = 125;  // beats per minute
  std::vector<Instrument> instruments;
  std::vector<int> order;  // pattern numbers in playing order
  std::vector<Pattern> patterns;

  // The highest pattern number the order plays, plus one: what a format stores.
  int storedPatterns() const;
};

}  // namespace zem::demo
