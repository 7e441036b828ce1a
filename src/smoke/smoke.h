#pragma once
// The smoke program: a guest that proves the path from the program's calls
// to the screen. It sets the 640 x 480 mode of one chipset method, draws a
// band of colour into each of the five banks through that method's bank
// switch, loads the palette through the DAC, waits for a click, a key or
// some retraces, then says so in text mode and exits 0.

#include <array>
#include <cstdint>

#include "platform/api/pc.h"

namespace vk::smoke {

inline constexpr uint8_t kVesaChipsetId = 1;

// The pattern: bank b filled with kBandColours[b], a vertical line of
// kMarkerColour at x = kMarkerX through all of them. Colours are DAC values
// (0..63).
struct DacColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};
inline constexpr std::array<uint8_t, 5> kBandColours{0x41, 0x42, 0x43, 0x44, 0x45};
inline constexpr std::array<DacColour, 5> kBandDac{
    {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 0}, {63, 0, 63}}};
inline constexpr uint8_t kMarkerColour = 0xF0;
inline constexpr DacColour kMarkerDac{63, 63, 63};
inline constexpr int kMarkerX = 320;

// How long each screen waits when nobody clicks or types.
inline constexpr int kPatternRetraces = 600;  // 10 s at 60 Hz
inline constexpr int kMessageRetraces = 140;  // 2 s at 70 Hz

// Never returns: ends through DOS function 4Ch with code 0.
[[noreturn]] void RunSmoke(platform::Pc& pc, uint8_t chipsetId);

}  // namespace vk::smoke
