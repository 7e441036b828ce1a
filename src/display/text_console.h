#pragma once
// The text-mode screen and keyboard as the program uses them at start-up:
// BIOS mode 03h, DOS print-string and the BIOS key wait.

#include <cstdint>
#include <string_view>

#include "platform/api/pc.h"

namespace vk {

// 80 x 25 colour text; the screen is cleared.
void SetTextMode(platform::Pc& pc);
// Prints `text` through DOS function 09h, which ends it at the first '$'.
void PrintString(platform::Pc& pc, std::string_view text);
// Waits for a key: scan code in the high byte, character in the low one.
uint16_t WaitForKey(platform::Pc& pc);

}  // namespace vk
