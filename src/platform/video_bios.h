#pragma once
// INT 10h: mode sets (text, 13h, the chipsets' 640 x 480 modes, VESA), the
// VESA window, refresh off and on, the display combination code, the cursor
// and teletype output.

#include <cstdint>

#include "platform/api/registers.h"
#include "platform/card/video_card.h"

namespace vk::platform {

class VideoBios {
 public:
  VideoBios(VideoCard& card, bool vesaBios, bool vgaPresent);

  void Call(Registers& r);

 private:
  void SetMode(Registers& r);
  void Vesa(Registers& r);
  void VesaModeInfo(Registers& r);
  void EnterMode(VideoMode mode, bool clearMemory);

  VideoCard& card_;
  bool vesaBios_;
  bool vgaPresent_;
  uint16_t currentMode_ = 0x03;  // as 4F03h reports it
};

}  // namespace vk::platform
