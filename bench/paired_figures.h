// Two sides of a benchmark measured in turns, and the table of their ratios to a goal.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

namespace zem::bench {

// CPU time the host took from this machine's cores so far (the steal column of /proc/stat),
// in milliseconds; 0 where it is not told. On a virtual machine whose host is busy the
// figures of threaded work move with it.
inline double stolenMs() {
  std::ifstream stat("/proc/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  std::istringstream fields(line);
  std::string cpu;
  long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  fields >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
  return static_cast<double>(steal) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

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
  const double stolenBefore = stolenMs();
  for (int count : counts) {
    const PairedFigure figure = measure(count);
    const bool fits = figure.ratio() <= goal;
    over += fits ? 0 : 1;
    std::printf("%8d %10.2f %10.2f %7.2f%s\n", count, figure.side, figure.reference,
                figure.ratio(), fits ? "" : "  over the goal");
    std::fflush(stdout);
  }
  std::printf("%d of %zu ratios over the goal\n", over, counts.size());
  if (const double stolen = stolenMs() - stolenBefore; stolen > 0)
    std::printf("meanwhile the host took %.0f ms of CPU from this machine's cores\n", stolen);
}

}  // namespace zem::bench
