#pragma once
// Mouse button changes on their way to the machine. Each button state lasts
// at least kButtonHoldUs of the machine's clock, so a click shorter than the
// program's polls (a press and release in one batch of events) is still seen.

#include <cstdint>
#include <deque>
#include <optional>

namespace vk::host {

inline constexpr uint64_t kButtonHoldUs = 20'000;

class ButtonQueue {
 public:
  // `bit`: 1 left, 2 right, as the mouse driver reports them.
  void Press(uint8_t bit) { Change(static_cast<uint8_t>(buttons_ | bit)); }
  void Release(uint8_t bit) { Change(static_cast<uint8_t>(buttons_ & ~bit)); }

  // The next state for the machine, once the one before has lasted long enough.
  std::optional<uint8_t> Due(uint64_t nowUs) {
    if (changes_.empty()) return std::nullopt;
    if (changedUs_ && nowUs - *changedUs_ < kButtonHoldUs) return std::nullopt;
    changedUs_ = nowUs;
    const uint8_t next = changes_.front();
    changes_.pop_front();
    return next;
  }

  // When Due gives the next state; none while no change waits.
  [[nodiscard]] std::optional<uint64_t> NextDueUs() const {
    if (changes_.empty()) return std::nullopt;
    return changedUs_ ? *changedUs_ + kButtonHoldUs : 0;
  }

 private:
  void Change(uint8_t buttons) {
    buttons_ = buttons;
    changes_.push_back(buttons);
  }

  uint8_t buttons_ = 0;
  std::deque<uint8_t> changes_;  // not yet given to the machine
  std::optional<uint64_t> changedUs_;
};

}  // namespace vk::host
