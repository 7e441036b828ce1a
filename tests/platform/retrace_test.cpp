// Vertical retrace from the clock, and waiting for it through port 3DAh.

#include <gtest/gtest.h>

#include "platform/card/retrace.h"
#include "platform/retrace_clock.h"
#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk {
namespace {

constexpr uint16_t kInputStatus = 0x3DA;

// The program's wait: out of any retrace first, then into the next.
void WaitRetrace(platform::Pc& pc) {
  // Without this first loop a wait begun inside a retrace would return at once. Neither loop has a
  // delay, so the port reads themselves must let the host's time pass.
  while (pc.In8(kInputStatus) & 0x08) {
  }
  while (!(pc.In8(kInputStatus) & 0x08)) {
  }
}

// Starts are rounded down: 1/60 s is 16,666.67 us, so period 1 starts at 16,666. A plain division
// of 16,666 x 60 by 1,000,000 would still give 0 there. k begins at 1 because one microsecond
// before start 0 would wrap around.
TEST(Retrace, PeriodsBeginAtTheirRoundedStart) {
  for (const int hz : {60, 70}) {
    for (uint64_t k = 1; k < 5000; ++k) {
      ASSERT_EQ(platform::RetraceIndex(platform::RetraceStartUs(k, hz), hz), k) << hz;
      ASSERT_EQ(platform::RetraceIndex(platform::RetraceStartUs(k, hz) - 1, hz), k - 1) << hz;
    }
  }
  EXPECT_EQ(platform::NextRetraceUs(0, 60), 16'666u);
  // Asked exactly at a start, it gives the one after it.
  EXPECT_EQ(platform::NextRetraceUs(16'666, 60), 33'333u);
}

TEST(Retrace, BeginsAtWholePeriodsAndLastsAShortPart) {
  EXPECT_TRUE(platform::InRetrace(0, 60));
  EXPECT_FALSE(platform::InRetrace(8'000, 60));
  EXPECT_TRUE(platform::InRetrace(16'666, 60));  // the second retrace starts at 1/60 s
  EXPECT_FALSE(platform::InRetrace(16'665, 60));
  EXPECT_EQ(platform::NextRetraceChangeUs(8'000, 60), 16'666u);
  // The first retrace at 70 Hz ends after 714 us, about a twentieth of the period. One second is
  // 70 whole periods, so the same length shows again from there.
  EXPECT_EQ(platform::NextRetraceChangeUs(0, 70), 714u);
  EXPECT_EQ(platform::NextRetraceChangeUs(1'000'000, 70), 1'000'714u);
}

class RetraceWait : public ::testing::Test {
 protected:
  fakes::FakeHost host;
  platform::VirtualPc pc{host};

  // The refresh rate follows the mode: 005Fh runs at 60 Hz and 0003h at 70 Hz.
  void SetMode(uint16_t ax) {
    platform::Registers r;
    r.ax = ax;
    pc.VideoBios(r);
  }
};

TEST_F(RetraceWait, BegunInsideARetraceEndsAtTheStartOfTheNext) {
  SetMode(0x005F);
  host.nowUs = 100;  // inside the first retrace
  WaitRetrace(pc);
  EXPECT_EQ(host.nowUs, 16'666u);
  // This wait begins right on a retrace start, so it has to sit out that retrace first.
  WaitRetrace(pc);
  EXPECT_EQ(host.nowUs, 33'333u);
}

TEST_F(RetraceWait, SleepsInsteadOfSpinning) {
  SetMode(0x005F);
  host.nowUs = 5'000;
  for (int i = 0; i < 23; ++i) WaitRetrace(pc);
  EXPECT_EQ(host.nowUs, 383'333u);  // 23 frames at 60 Hz
  // At most three sleeps a wait, 69 in all; polling the port without sleeping would not get by on
  // so few.
  EXPECT_LE(host.idleCalls, 23 * 3);
}

TEST_F(RetraceWait, TextModeRefreshesAt70Hz) {
  SetMode(0x0003);
  WaitRetrace(pc);
  EXPECT_EQ(host.nowUs, 14'285u);
  EXPECT_EQ(pc.RefreshHz(), 70);
}

TEST(Pause, LetsTheHostSleepForTheTime) {
  fakes::FakeHost host;
  platform::VirtualPc pc(host);
  host.nowUs = 100;
  pc.Pause(5'000);
  EXPECT_EQ(host.nowUs, 5'100u);
  EXPECT_EQ(host.idleCalls, 1);
}

}  // namespace
}  // namespace vk
