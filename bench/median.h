// The median of a side's runs: a run disturbed by the machine moves it less than a mean.
#pragma once

#include <algorithm>
#include <vector>

namespace zem::bench {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace zem::bench
