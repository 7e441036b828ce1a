#include "platform/card/retrace.h"

namespace vk::platform {

namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
// About the share of a 525-line frame that vertical blanking takes.
constexpr uint64_t kRetraceShareOfPeriod = 20;

uint64_t FrameStartUs(uint64_t frame, int refreshHz) {
  return frame * kMicrosecondsPerSecond / static_cast<uint64_t>(refreshHz);
}

uint64_t RetraceUs(int refreshHz) {
  return kMicrosecondsPerSecond / static_cast<uint64_t>(refreshHz) / kRetraceShareOfPeriod;
}

// The frame whose period holds `nowUs`.
uint64_t FrameAt(uint64_t nowUs, int refreshHz) {
  uint64_t frame = nowUs * static_cast<uint64_t>(refreshHz) / kMicrosecondsPerSecond;
  if (FrameStartUs(frame + 1, refreshHz) <= nowUs) ++frame;  // rounding of the start times
  return frame;
}

}  // namespace

bool InRetrace(uint64_t nowUs, int refreshHz) {
  return nowUs - FrameStartUs(FrameAt(nowUs, refreshHz), refreshHz) < RetraceUs(refreshHz);
}

uint64_t NextRetraceChangeUs(uint64_t nowUs, int refreshHz) {
  const uint64_t frame = FrameAt(nowUs, refreshHz);
  const uint64_t retraceEnd = FrameStartUs(frame, refreshHz) + RetraceUs(refreshHz);
  return nowUs < retraceEnd ? retraceEnd : FrameStartUs(frame + 1, refreshHz);
}

uint8_t InputStatus(uint64_t nowUs, int refreshHz) {
  return InRetrace(nowUs, refreshHz) ? (kVerticalRetraceBit | kDisplayDisabledBit) : 0;
}

}  // namespace vk::platform
