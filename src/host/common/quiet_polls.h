#pragma once
// Whether the guest's polling loop waits for input alone. The guest tells
// time only by the host's clock (the retrace bit, its pauses), so a loop
// that has polled kQuietPolls times over without reading the clock, without
// a change on the screen and without an input does the same again and
// again until an input comes: its host may sleep until then. More than one
// poll, because a loop may read an input at one poll and act on it only
// after the next.

#include <cstdint>
#include <optional>

namespace vk::host {

inline constexpr int kQuietPolls = 4;

class QuietPolls {
 public:
  void ClockRead() { active_ = true; }
  void InputGiven() { active_ = true; }

  // At a plain poll; `screenChanges` is the machine's ScreenChanges. True
  // when the loop waits for input alone.
  bool Poll(uint64_t screenChanges) {
    if (active_ || screenChanges != screenChanges_) {
      quiet_ = 0;
    } else if (quiet_ < kQuietPolls) {
      ++quiet_;
    }
    active_ = false;
    screenChanges_ = screenChanges;
    return quiet_ == kQuietPolls;
  }

 private:
  bool active_ = true;
  std::optional<uint64_t> screenChanges_;
  int quiet_ = 0;  // polls since the last one with something between
};

}  // namespace vk::host
