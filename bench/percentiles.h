// Nearest-rank percentiles of a benchmark's samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct Summary {
  double p50;
  double p99;
  double max;
};

// p50, p99 and the largest of `values` by nearest rank; all 0 for no values.
//   Summarize({3, 1, 2})  // {2, 3, 3}
inline Summary Summarize(std::vector<double> values) {
  if (values.empty()) {
    return {0, 0, 0};
  }
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const auto rank = [n](double p) {
    return std::min(static_cast<std::size_t>(std::ceil(p * static_cast<double>(n))), n) - 1;
  };
  return {values[rank(0.50)], values[rank(0.99)], values.back()};
}
