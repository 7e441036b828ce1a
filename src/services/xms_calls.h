#pragma once
// The XMS calls the program makes: the multiplex check (INT 2Fh) and the
// driver's functions, each giving back success and the driver's error code.

#include <cstdint>
#include <span>

#include "platform/api/pc.h"

namespace vk::services {

// On success `value` is what the call gives (a handle); on failure `error`
// is the driver's code from BL.
struct XmsAnswer {
  bool ok = false;
  uint16_t value = 0;
  uint8_t error = 0;
};

inline constexpr size_t kXmsMoveRecordBytes = 16;

// INT 2Fh 4300h: a driver answers AL 80h.
[[nodiscard]] bool XmsInstalled(platform::Pc& pc);
// INT 2Fh 4310h, then the driver's function 00h, as the program asks for
// the entry point and the version before anything else.
void XmsTakeDriver(platform::Pc& pc);
// Function 08h: the total free extended memory in KB (DX).
[[nodiscard]] uint16_t XmsTotalFreeKb(platform::Pc& pc);
[[nodiscard]] XmsAnswer XmsAllocate(platform::Pc& pc, uint16_t kb);
XmsAnswer XmsFree(platform::Pc& pc, uint16_t handle);
// Function 0Bh with the 16-byte move record at DS:SI.
XmsAnswer XmsMove(platform::Pc& pc, std::span<const uint8_t, kXmsMoveRecordBytes> record);

}  // namespace vk::services
