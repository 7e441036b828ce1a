#pragma once
// What one call of ReadEvent reports: a title row, a button, or nothing.

#include <cstdint>

namespace vk::menu {

inline constexpr uint8_t kTitleEvent = 0;
inline constexpr uint8_t kPreviousPageEvent = 1;
inline constexpr uint8_t kNextPageEvent = 2;
inline constexpr uint8_t kMenuButtonEvent = 3;
inline constexpr uint8_t kMusicEvent = 4;
inline constexpr uint8_t kDiskEvent = 5;
inline constexpr uint8_t kExitEvent = 6;
inline constexpr uint8_t kCrewEvent = 7;
inline constexpr uint8_t kNoEvent = 255;

struct EventCode {
  uint8_t code = kNoEvent;
  uint8_t row = 0;  // with kTitleEvent: 0-19 the left column, 20-39 the right
  friend bool operator==(const EventCode&, const EventCode&) = default;
};

// LastClickButton's values.
inline constexpr uint16_t kLeftButton = 1;
inline constexpr uint16_t kRightButton = 2;

}  // namespace vk::menu
