/*
 * Talks to the extended memory driver, first through the multiplex interrupt to find it, then
 * through its own functions. XmsInstalled comes before XmsTakeDriver, and the memory functions
 * come after both. Allocating, freeing and moving share Answer, which turns AX and BL into an
 * XmsAnswer.
 */
#include "services/xms_calls.h"

namespace vk::services {

namespace {

constexpr uint16_t kInstalledCheck = 0x4300;
constexpr uint8_t kInstalled = 0x80;
constexpr uint16_t kDriverEntry = 0x4310;
constexpr uint16_t kGetVersion = 0x0000;
constexpr uint16_t kQueryFree = 0x0800;
constexpr uint16_t kAllocate = 0x0900;
constexpr uint16_t kFree = 0x0A00;
constexpr uint16_t kMove = 0x0B00;

// The driver answers AX 1 on success, AX 0 and a code in BL on failure.
XmsAnswer Answer(const platform::Registers& r, uint16_t value) {
  if (r.ax != 1) return {false, 0, r.bl()};
  return {true, value, 0};
}

}  // namespace

bool XmsInstalled(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kInstalledCheck;
  pc.Multiplex(r);
  return r.al() == kInstalled;
}

void XmsTakeDriver(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kDriverEntry;
  pc.Multiplex(r);
  // Cleared so that nothing from the multiplex answer is passed on to the driver call.
  r = {};
  r.ax = kGetVersion;
  pc.XmsDriver(r);
}

// Gives the bare number, so a failed query cannot be told from its result.
uint16_t XmsTotalFreeKb(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kQueryFree;
  pc.XmsDriver(r);
  return r.dx;
}

XmsAnswer XmsAllocate(platform::Pc& pc, uint16_t kb) {
  platform::Registers r;
  r.ax = kAllocate;
  r.dx = kb;
  pc.XmsDriver(r);
  // DX goes in as the size and comes back as the handle; Answer drops it on failure.
  return Answer(r, r.dx);
}

XmsAnswer XmsFree(platform::Pc& pc, uint16_t handle) {
  platform::Registers r;
  r.ax = kFree;
  r.dx = handle;
  pc.XmsDriver(r);
  return Answer(r, 0);
}

XmsAnswer XmsMove(platform::Pc& pc, std::span<const uint8_t, kXmsMoveRecordBytes> record) {
  platform::Registers r;
  r.ax = kMove;
  r.dssi = record.data();
  pc.XmsDriver(r);
  return Answer(r, 0);
}

}  // namespace vk::services
