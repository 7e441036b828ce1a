#pragma once
// The first-run probes for a few SVGA chipsets and for a VESA BIOS. Their
// answer is only shown to the user as a hint.

#include <cstdint>
#include <string_view>

#include "platform/api/pc.h"

namespace vk::display {

enum DetectedChip : uint8_t {
  kNoChipDetected = 0,
  kTrident = 1,
  kParadise = 2,
  kAhead = 3,
  kTsengEt4000 = 4,
  kTsengEt3000 = 5,
  kRealtek = 6,
};

struct Detection {
  uint8_t detectedChip = kNoChipDetected;
  uint8_t vesaFlag = 0;  // 1: a VESA BIOS with a usable window A for mode 100h
};

// Tries TRIDENT, PARADISE, AHEAD, TSENG and REALTEK in this order (the first
// that answers wins), then the VESA BIOS.
Detection DetectChipset(platform::Pc& pc);

// The name shown for a probe result; empty for none.
std::string_view DetectedChipName(uint8_t detectedChip);

}  // namespace vk::display
