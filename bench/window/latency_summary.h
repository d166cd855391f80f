// SPDX-License-Identifier: GPL-2.0-or-later
// Order statistics of measured latencies, as the key-to-pixels benchmark reports them.
#pragma once

#include <string>
#include <vector>

namespace vurnu::bench {

struct LatencySummary {
  int count = 0;
  double median_ms = 0;
  double p90_ms = 0;
  double max_ms = 0;
  int within_frame = 0;  // at most one 60 Hz frame (16.67 ms)
};

// Nearest-rank percentiles: p90 is the smallest value that at least 90 % of the samples reach.
LatencySummary Summarize(std::vector<double> latencies_ms);

// One line: "NAME: median 4.1 ms, p90 5.0 ms, max 7.2 ms, 90/90 within one 60 Hz frame".
std::string FormatSummary(const std::string& name, const LatencySummary& summary);

}  // namespace vurnu::bench
