#pragma once
// When a host that shows frames as they come shows the machine's frame: at
// the first look after a retrace of the current mode has begun, and, once a
// retrace period, early, at an input poll, so that what the program draws in
// answer to an input shows at once instead of at the next retrace. Timed
// waits (pauses, fades, the retrace bit of 3DAh) look only at retraces and
// keep their pace. A frame is rendered only when the card reports a change
// (MachineIo::ScreenChanges), so a program that waits costs neither a
// render nor a compare.

#include <cstdint>
#include <optional>

#include "platform/retrace_clock.h"

namespace vk::host {

// The program answers a click or a key over a few polls (the press, a
// redraw, the release); a sleep in any of them would hold its frame back.
inline constexpr uint64_t kInputBusyUs = 50'000;

struct FrameLook {
  uint64_t period = 0;  // the retrace period
  bool early = false;   // within the period of the look before
};

class FramePacer {
 public:
  // A look for a frame now, or none when this one is not due.
  std::optional<FrameLook> Due(uint64_t nowUs, int refreshHz, bool atPoll) {
    const uint64_t period = platform::RetraceIndex(nowUs, refreshHz);
    const bool early = period == lookedPeriod_;
    lookedPeriod_ = period;
    if (early && (!atPoll || earlyPeriod_ == period)) return std::nullopt;
    return FrameLook{.period = period, .early = early};
  }

  // Whether the screen changed since the frame was last rendered; `changes`
  // is the machine's ScreenChanges, taken as rendered when true.
  bool NeedsRender(uint64_t changes) {
    if (changes == renderedChanges_) return false;
    renderedChanges_ = changes;
    return true;
  }

  // Whether the screen has changed since the frame was last rendered.
  [[nodiscard]] bool Unshown(uint64_t changes) const { return renderedChanges_ != changes; }

  // The frame of `look` was shown.
  void Shown(const FrameLook& look) {
    if (look.early) earlyPeriod_ = look.period;
  }

 private:
  uint64_t lookedPeriod_ = ~uint64_t{0};
  uint64_t earlyPeriod_ = ~uint64_t{0};
  std::optional<uint64_t> renderedChanges_;
};

}  // namespace vk::host
