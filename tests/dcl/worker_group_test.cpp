#include "archive/dcl/worker_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace vk::dcl {
namespace {

// Every thread runs each round's job once, and a round is over only when
// all have; the group may end with a round not waited for.
TEST(WorkerGroup, EachThreadRunsEveryRoundOnceBeforeItIsOver) {
  constexpr unsigned kThreads = 4;
  std::vector<std::atomic<int>> runs(kThreads);
  {
    WorkerGroup group(kThreads);
    for (int round = 1; round <= 50; ++round) {
      group.Start([&](unsigned worker) { runs[worker].fetch_add(1); });
      group.Wait();
      for (unsigned worker = 0; worker < kThreads; ++worker) ASSERT_EQ(runs[worker].load(), round);
    }
    group.Start([&](unsigned worker) { runs[worker].fetch_add(1); });
  }
  for (unsigned worker = 0; worker < kThreads; ++worker) EXPECT_EQ(runs[worker].load(), 51);
}

}  // namespace
}  // namespace vk::dcl
