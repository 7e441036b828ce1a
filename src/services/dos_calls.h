#pragma once
// The DOS calls (INT 21h) the program makes, each filling the registers as
// the program did and giving back whether DOS succeeded and, if not, why.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/api/pc.h"

namespace vk::services {

// On success `value` is what the call gives (a handle, a byte count); on
// failure `error` is DOS's error code.
struct DosAnswer {
  bool ok = false;
  uint16_t value = 0;
  uint16_t error = 0;
};

enum class SeekOrigin : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

inline constexpr uint16_t kStandardErrorHandle = 2;
// What the program gives as CX when it creates a file: the archive bit.
inline constexpr uint16_t kArchiveAttribute = 0x20;

// `name` is a bare DOS name of up to 12 characters.
[[nodiscard]] DosAnswer OpenForReading(platform::Pc& pc, std::string_view name);
[[nodiscard]] DosAnswer Create(platform::Pc& pc, std::string_view name);
[[nodiscard]] DosAnswer Read(platform::Pc& pc, uint16_t handle, std::span<uint8_t> buffer);
// A count short of the block's size in `value` means the disk is full.
[[nodiscard]] DosAnswer Write(platform::Pc& pc, uint16_t handle, std::span<const uint8_t> bytes);
DosAnswer Close(platform::Pc& pc, uint16_t handle);
DosAnswer Seek(platform::Pc& pc, uint16_t handle, SeekOrigin origin, int32_t distance);
// Function 4Ah on the program's own block.
void ResizeProgramBlock(platform::Pc& pc, uint16_t paragraphs);
// Function 09h: `text` without its '$', which is added here.
void PrintString(platform::Pc& pc, std::string_view text);
// Function 4Ch; DOS does not return from it.
[[noreturn]] void Terminate(platform::Pc& pc, int code);

// What a short write means, and what DOS's "insufficient disk space" says.
inline constexpr std::string_view kDiskFullText = "the disk is full";

// What the user can act on in the error code DOS gave for a file call.
[[nodiscard]] std::string DosErrorText(uint16_t code);

}  // namespace vk::services
