#pragma once
// The video BIOS (INT 10h) and keyboard BIOS (INT 16h) calls the program
// makes, with the registers filled as the program filled them.

#include <cstdint>
#include <span>

#include "platform/api/pc.h"

namespace vk::services {

// Mode set with AX and BX as the card's method needs them: a BIOS mode in
// AL, a chipset's own function, or VESA 4F02h with the mode in BX.
void SetMode(platform::Pc& pc, uint16_t ax, uint16_t bx = 0);
// 80 x 25 colour text; the screen is cleared.
void SetTextMode(platform::Pc& pc);
// Function 12h, BL 36h: the screen's refresh on or off.
void SetRefresh(platform::Pc& pc, bool on);
// Function 1Ah: the display combination code's answer in AL (1Ah on a VGA).
[[nodiscard]] uint8_t DisplayCombination(platform::Pc& pc);
void SetCursorShape(platform::Pc& pc, uint16_t startEnd);
void SetCursorPosition(platform::Pc& pc, uint8_t row, uint8_t column);
// VESA 4F03h: AL as the BIOS answers it (4Fh when VESA is there).
[[nodiscard]] uint8_t VesaCurrentModeAnswer(platform::Pc& pc);
// VESA 4F01h: the mode's information block into `info`.
void VesaModeInfo(platform::Pc& pc, uint16_t mode, std::span<uint8_t> info);
// VESA 4F05h: window A at `position`, in the window's granularity.
void VesaSetWindowA(platform::Pc& pc, uint16_t position);

// Function 00h: waits for a key; scan code in the high byte, character in
// the low one.
uint16_t WaitForKey(platform::Pc& pc);
// Function 01h: a key is waiting (it stays in the queue).
[[nodiscard]] bool KeyWaiting(platform::Pc& pc);

}  // namespace vk::services
