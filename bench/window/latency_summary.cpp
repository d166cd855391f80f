// SPDX-License-Identifier: GPL-2.0-or-later
#include "latency_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vurnu::bench {
namespace {

// 1000 / 60 = 16.67 ms.
constexpr double kFrameMs = 1000.0 / 60.0;

// Needs at least one value, in ascending order. With 5 values, 0.9 gives ceil(4.5) = rank 5, index
// 4, and 0.5 gives ceil(2.5) = rank 3, index 2. The clamp keeps a fraction of 0 at rank 1.
double NearestRank(const std::vector<double>& sorted, double fraction) {
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

LatencySummary Summarize(std::vector<double> latencies_ms) {
  LatencySummary summary;
  // Without samples the figures stay zero; NearestRank and back() both need an element.
  if (latencies_ms.empty()) return summary;
  // Sorts the function's own copy, so the caller's measurements keep their order.
  std::sort(latencies_ms.begin(), latencies_ms.end());
  summary.count = static_cast<int>(latencies_ms.size());
  summary.median_ms = NearestRank(latencies_ms, 0.5);
  summary.p90_ms = NearestRank(latencies_ms, 0.9);
  summary.max_ms = latencies_ms.back();
  summary.within_frame = static_cast<int>(std::count_if(latencies_ms.begin(), latencies_ms.end(),
                                                        [](double ms) { return ms <= kFrameMs; }));
  return summary;
}

std::string FormatSummary(const std::string& name, const LatencySummary& summary) {
  char line[256];
  // A line too long for the buffer is cut short, still with its terminating zero.
  std::snprintf(line, sizeof line,
                "%s: median %.1f ms, p90 %.1f ms, max %.1f ms, %d/%d within one 60 Hz frame",
                name.c_str(), summary.median_ms, summary.p90_ms, summary.max_ms,
                summary.within_frame, summary.count);
  return line;
}

}  // namespace vurnu::bench
