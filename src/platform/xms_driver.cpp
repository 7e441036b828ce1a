/*
 * Answers the XMS calls of the program and moves bytes for it. Multiplex reports the driver as
 * installed; Call then picks the operation by AH. Allocate, Release and Move share one map from
 * handle to block, and free memory is worked out from that map instead of being counted
 * separately. Results go back in the registers: AX is 1 after a successful allocate, free or move
 * and 0 on an error, whose code is in BL.
 */
#include "platform/xms_driver.h"

#include <algorithm>

namespace vk::platform {

namespace {

constexpr uint16_t kInstallationCheck = 0x4300;
constexpr uint8_t kInstalled = 0x80;

constexpr uint8_t kVersion = 0x00;
constexpr uint8_t kQueryFree = 0x08;
constexpr uint8_t kAllocate = 0x09;
constexpr uint8_t kFree = 0x0A;
constexpr uint8_t kMove = 0x0B;

constexpr uint16_t kXmsVersion = 0x0300;
constexpr uint16_t kDriverRevision = 0x0001;

constexpr uint8_t kNotImplemented = 0x80;
constexpr uint8_t kNoMemoryLeft = 0xA0;
constexpr uint8_t kNoHandlesLeft = 0xA1;
constexpr uint8_t kInvalidHandle = 0xA2;
constexpr uint8_t kInvalidSourceHandle = 0xA3;
constexpr uint8_t kInvalidSourceOffset = 0xA4;
constexpr uint8_t kInvalidDestinationHandle = 0xA5;
constexpr uint8_t kInvalidDestinationOffset = 0xA6;
constexpr uint8_t kInvalidLength = 0xA7;

constexpr uint16_t kMaxHandles = 32;
constexpr uint32_t kBytesPerKb = 1024;

// Only AX and BL change, so DX still holds the caller's value after a failure.
void Fail(Registers& r, uint8_t error) {
  r.ax = 0;
  r.SetBl(error);
}

// Built byte by byte, so the record may lie at any alignment: 34h 12h gives 1234h.
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16);
}

}  // namespace

XmsDriver::XmsDriver(MemoryMap& memory, bool present, uint32_t freeKb)
    : memory_(memory), present_(present), totalKb_(freeKb) {}

void XmsDriver::Multiplex(Registers& r) {
  if (!present_) return;
  // 4310h would hand out the driver's entry point in ES:BX; the machine
  // offers that entry as Pc::XmsDriver, so there is nothing to return.
  if (r.ax == kInstallationCheck) r.SetAl(kInstalled);
}

// Blocks are whole kilobytes, so the division loses nothing, and Allocate refuses more than is
// free, so the difference cannot drop below zero.
uint32_t XmsDriver::FreeKb() const {
  uint32_t usedKb = 0;
  for (const auto& [handle, bytes] : blocks_) usedKb += static_cast<uint32_t>(bytes.size() / kBytesPerKb);
  return totalKb_ - usedKb;
}

void XmsDriver::Call(Registers& r) {
  switch (r.ah()) {
    case kVersion:
      r.ax = kXmsVersion;
      r.bx = kDriverRevision;
      r.dx = 0;  // no HMA
      return;
    case kQueryFree: {
      // Blocks never fragment here: the largest free block is all that is free.
      const uint16_t freeKb = static_cast<uint16_t>(std::min<uint32_t>(FreeKb(), 0xFFFF));
      // Both registers hold 16 bits, hence the cap: 70,000 KB free is reported as 65,535.
      r.ax = freeKb;
      r.dx = freeKb;
      r.SetBl(freeKb == 0 ? kNoMemoryLeft : 0);
      return;
    }
    case kAllocate:
      Allocate(r);
      return;
    case kFree:
      Release(r);
      return;
    case kMove:
      Move(r);
      return;
    default:
      Fail(r, kNotImplemented);
  }
}

void XmsDriver::Allocate(Registers& r) {
  if (r.dx > FreeKb()) return Fail(r, kNoMemoryLeft);
  // Handles start at 1 because 0 in a move record means real-mode memory. The lowest unused number
  // is taken, so a released handle comes back. A request for 0 KB also uses up a handle.
  for (uint16_t handle = 1; handle <= kMaxHandles; ++handle) {
    if (blocks_.contains(handle)) continue;
    blocks_[handle].assign(static_cast<size_t>(r.dx) * kBytesPerKb, 0);
    r.ax = 1;
    r.dx = handle;
    return;
  }
  Fail(r, kNoHandlesLeft);
}

void XmsDriver::Release(Registers& r) {
  if (blocks_.erase(r.dx) == 0) return Fail(r, kInvalidHandle);
  r.ax = 1;
}

uint8_t XmsDriver::CheckEnd(const MoveEnd& end, uint32_t length, uint8_t badHandle, uint8_t badOffset) const {
  // The sum is made in 64 bits so that a huge length cannot wrap. From B800h:0000h, 294,912 bytes
  // end exactly at 1 MB and pass.
  if (end.handle == 0) return uint64_t{RealAddressOf(end)} + length > kRealAddressSpace ? badOffset : 0;
  const auto it = blocks_.find(end.handle);
  if (it == blocks_.end()) return badHandle;
  const size_t size = it->second.size();
  // Testing the offset first keeps the subtraction from wrapping. At offset 1,000 of a 1,024-byte
  // block, 24 bytes pass and 26 fail.
  return end.offset > size || length > size - end.offset ? badOffset : 0;
}

void XmsDriver::Move(Registers& r) {
  if (r.dssi == nullptr) return Fail(r, kInvalidLength);
  const uint8_t* record = r.dssi;
  const uint32_t length = Le32(record);
  const MoveEnd source{Le16(record + 4), Le32(record + 6)};
  const MoveEnd destination{Le16(record + 10), Le32(record + 12)};
  if (length % 2 != 0) return Fail(r, kInvalidLength);
  if (const uint8_t e = CheckEnd(source, length, kInvalidSourceHandle, kInvalidSourceOffset))
    return Fail(r, e);
  // Both ends are checked before a byte moves, so a refused move changes no memory and the lookups
  // below find existing blocks.
  if (const uint8_t e = CheckEnd(destination, length, kInvalidDestinationHandle, kInvalidDestinationOffset)) {
    return Fail(r, e);
  }

  // Through a copy, so that overlapping ends move as the XMS standard asks.
  std::vector<uint8_t> bytes(length);
  if (source.handle == 0) {
    memory_.Read(RealAddressOf(source), bytes);
  } else {
    std::copy_n(blocks_[source.handle].begin() + source.offset, length, bytes.begin());
  }
  if (destination.handle == 0) {
    memory_.Write(RealAddressOf(destination), bytes);
  } else {
    std::copy(bytes.begin(), bytes.end(), blocks_[destination.handle].begin() + destination.offset);
  }
  r.ax = 1;
}

}  // namespace vk::platform
