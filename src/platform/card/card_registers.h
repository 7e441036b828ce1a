#pragma once
// Every register of the card that reads back or decides the bank: the VGA's
// indexed files and Miscellaneous Output, and the chipsets' own.

#include <array>
#include <cstdint>

namespace vk::platform {

// An index port and the 256 registers its data port reaches.
struct IndexedRegisters {
  uint8_t index = 0;
  std::array<uint8_t, 256> values{};

  [[nodiscard]] uint8_t operator[](uint8_t i) const { return values[i]; }
};

inline constexpr uint8_t kMiscColourAddressing = 0x01;  // CRTC at 3D4h rather than 3B4h
inline constexpr uint8_t kMiscPageBit = 0x20;
inline constexpr uint8_t kMiscAtTextMode = 0x67;

struct CardRegisters {
  IndexedRegisters sequencer;
  IndexedRegisters graphics;
  IndexedRegisters crtc;
  uint8_t miscOutput = kMiscAtTextMode;

  IndexedRegisters atiExtended;  // 1CEh/1CFh
  uint8_t tsengSegment = 0;      // 3CDh
  uint8_t oakIndex = 0;          // 3DEh
  uint8_t oakBank = 0;           // 3DFh
  uint8_t primusBank = 0;        // 3D6h while the C&T extensions are off
  uint8_t realtekBank = 0;       // 3D7h while the C&T extensions are off

  bool chipsSetupMode = false;     // 46E8h bit 4
  bool chipsExtensions = false;    // 0103h bit 7, written in setup mode
  IndexedRegisters chipsExtended;  // 3D6h/3D7h once the extensions are on

  uint16_t vesaWindowA = 0;  // in 4 KB units
};

}  // namespace vk::platform
