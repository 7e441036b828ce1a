/*
 * Works out retrace from the time and refresh rate passed in, with no state, so the same moment
 * gives the same answer. The rate must not be zero, as it is a divisor.
 */
#include "platform/card/retrace.h"

#include "platform/retrace_clock.h"

namespace vk::platform {

namespace {

// About the share of a 525-line frame that vertical blanking takes.
constexpr uint64_t kRetraceShareOfPeriod = 20;

uint64_t RetraceUs(int refreshHz) {
  // At 70 Hz the period is 14285 us and the retrace 714 us.
  return kMicrosecondsPerSecond / static_cast<uint64_t>(refreshHz) / kRetraceShareOfPeriod;
}

}  // namespace

bool InRetrace(uint64_t nowUs, int refreshHz) {
  return nowUs - RetraceStartUs(RetraceIndex(nowUs, refreshHz), refreshHz) < RetraceUs(refreshHz);
}

uint64_t NextRetraceChangeUs(uint64_t nowUs, int refreshHz) {
  const uint64_t period = RetraceIndex(nowUs, refreshHz);
  const uint64_t retraceEnd = RetraceStartUs(period, refreshHz) + RetraceUs(refreshHz);
  // At retraceEnd itself InRetrace is already false, so the next change is the following period's
  // start.
  return nowUs < retraceEnd ? retraceEnd : RetraceStartUs(period + 1, refreshHz);
}

uint8_t InputStatus(uint64_t nowUs, int refreshHz) {
  return InRetrace(nowUs, refreshHz) ? (kVerticalRetraceBit | kDisplayDisabledBit) : 0;
}

}  // namespace vk::platform
