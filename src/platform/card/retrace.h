#pragma once
// Vertical retrace from the machine's clock: retrace k begins at k periods of
// the refresh rate and lasts a short part of the period.

#include <cstdint>

namespace vk::platform {

inline constexpr uint8_t kVerticalRetraceBit = 0x08;
inline constexpr uint8_t kDisplayDisabledBit = 0x01;

[[nodiscard]] bool InRetrace(uint64_t nowUs, int refreshHz);
// The first moment after `nowUs` at which InRetrace changes.
[[nodiscard]] uint64_t NextRetraceChangeUs(uint64_t nowUs, int refreshHz);
// Input Status 1 as the program reads it at port 3DAh.
[[nodiscard]] uint8_t InputStatus(uint64_t nowUs, int refreshHz);

}  // namespace vk::platform
