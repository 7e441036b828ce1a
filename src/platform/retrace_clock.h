#pragma once
// Retrace timing on the machine's clock: the retraces of a mode with
// refreshHz begin at whole multiples of its period. The card's port 3DAh and
// the hosts' frame pacing both count periods this way.

#include <algorithm>
#include <cstdint>

namespace vk::platform {

inline constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;

// The first microsecond of retrace period `index`.
[[nodiscard]] inline uint64_t RetraceStartUs(uint64_t index, int refreshHz) {
  return index * kMicrosecondsPerSecond / static_cast<uint64_t>(std::max(refreshHz, 1));
}

// The retrace period that `nowUs` falls in.
[[nodiscard]] inline uint64_t RetraceIndex(uint64_t nowUs, int refreshHz) {
  uint64_t index = nowUs * static_cast<uint64_t>(std::max(refreshHz, 1)) / kMicrosecondsPerSecond;
  if (RetraceStartUs(index + 1, refreshHz) <= nowUs) ++index;  // the start times are rounded down
  return index;
}

// The start of the first retrace after `nowUs`.
[[nodiscard]] inline uint64_t NextRetraceUs(uint64_t nowUs, int refreshHz) {
  return RetraceStartUs(RetraceIndex(nowUs, refreshHz) + 1, refreshHz);
}

}  // namespace vk::platform
