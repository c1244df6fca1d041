// Two sides of a benchmark measured in turns, and the table of their ratios to a goal.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace zem::bench {

struct PairedFigure {
  double side = 0;       // what is measured, in milliseconds
  double reference = 0;  // what it is set against
  double ratio() const { return side / reference; }
};

// A row for each count: both sides and their ratio, marked where it is over `goal`;
// then how many were over.
inline void printPairedRows(const char* countName, const char* sideName,
                            const char* referenceName, double goal,
                            std::initializer_list<int> counts,
                            const std::function<PairedFigure(int)>& measure) {
  std::printf("%8s %10s %10s %7s\n", countName, sideName, referenceName, "ratio");
  int over = 0;
  for (int count : counts) {
    const PairedFigure figure = measure(count);
    const bool fits = figure.ratio() <= goal;
    over += fits ? 0 : 1;
    std::printf("%8d %10.2f %10.2f %7.2f%s\n", count, figure.side, figure.reference,
                figure.ratio(), fits ? "" : "  over the goal");
    std::fflush(stdout);
  }
  std::printf("%d of %zu ratios over the goal\n", over, counts.size());
}

}  // namespace zem::bench
