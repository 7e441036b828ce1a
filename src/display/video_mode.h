#pragma once
// Mode setting through the video BIOS, and the refresh switch that darkens
// the screen while it is drawn.

#include <cstdint>

#include "display/banks.h"
#include "platform/api/pc.h"

namespace vk::display {

// SetVideoMode's resolution codes; the program always asks for 640 x 480.
inline constexpr uint8_t kResolution640x400 = 1;
inline constexpr uint8_t kResolution640x480 = 2;
inline constexpr uint8_t kResolution800x600 = 3;

inline constexpr uint8_t kBiosMode320x200 = 0x13;

class VideoMode {
 public:
  VideoMode(platform::Pc& pc, Banks& banks) : pc_(pc), banks_(banks) {}

  // The chipset's 256-colour mode for the resolution code, from the mode
  // words in use.
  void SetVideoMode(uint8_t resolution);
  // A plain BIOS mode (AH 00h).
  void SetBiosMode(uint8_t mode);
  // Video refresh off and on: the screen goes dark, memory and DAC stay.
  void ScreenOff();
  void ScreenOn();

 private:
  platform::Pc& pc_;
  Banks& banks_;
};

}  // namespace vk::display
