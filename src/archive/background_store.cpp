#include "archive/background_store.h"

#include <algorithm>
#include <cstring>

#include "archive/io_buffer.h"
#include "main/program.h"

namespace vk::archive {

namespace {

constexpr uint16_t kXmsInstalledCheck = 0x4300;
constexpr uint8_t kXmsInstalled = 0x80;
constexpr uint16_t kXmsDriverEntry = 0x4310;
constexpr uint16_t kXmsGetVersion = 0x0000;
constexpr uint16_t kXmsQueryFree = 0x0800;
constexpr uint16_t kXmsAllocate = 0x0900;
constexpr uint16_t kXmsFree = 0x0A00;
constexpr uint16_t kXmsMove = 0x0B00;
constexpr uint16_t kDosPrintString = 0x0900;

// Conventional memory in a move record: offset, then segment.
constexpr uint32_t RealModeAddress(uint16_t segment, uint16_t offset) {
  return static_cast<uint32_t>(segment) << 16 | offset;
}

// The original's 64,000-turn busy loop after the blank lines.
constexpr uint32_t kSetUpPauseUs = 30'000;

void PutLe16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(uint8_t* at, uint32_t value) {
  PutLe16(at, static_cast<uint16_t>(value));
  PutLe16(at + 2, static_cast<uint16_t>(value >> 16));
}

void PrintString(platform::Pc& pc, const char* dollarTerminated) {
  const size_t length = std::strlen(dollarTerminated);
  std::array<uint8_t, 64> text{};
  std::memcpy(text.data(), dollarTerminated, std::min(length, text.size() - 1));
  platform::Registers r;
  r.ax = kDosPrintString;
  r.dsdx = text.data();
  pc.Dos(r);
}

}  // namespace

void BackgroundStore::SetUpBackgroundStore() {
  platform::Pc& pc = program_.pc;
  platform::Registers r;
  r.ax = kXmsInstalledCheck;
  pc.Multiplex(r);
  if (r.al() != kXmsInstalled)
    ExitWithMessage(
        "Hiba az XMS mem\xA2ri\xA0"
        "ban!\r\n$");

  r = {};
  r.ax = kXmsDriverEntry;
  pc.Multiplex(r);
  r = {};
  r.ax = kXmsGetVersion;
  pc.XmsDriver(r);

  PrintString(pc, "         \r\n     $");
  pc.Pause(kSetUpPauseUs);

  r = {};
  r.ax = kXmsQueryFree;
  pc.XmsDriver(r);
  if (r.dx < kBackgroundStoreKb) ExitWithMessage("Nincs el\x82g XMS mem\xA2ria!\r\n$");

  r = {};
  r.ax = kXmsAllocate;
  r.dx = kBackgroundStoreKb;
  pc.XmsDriver(r);
  if (r.ax != 1) ExitWithMessage("Nincs el\x82g XMS mem\xA2ria!\r\n$");
  handle_ = r.dx;
  allocated_ = true;
}

void BackgroundStore::LoadBackground() {
  SetUpBackgroundStore();
  Archive& archive = program_.archive;
  archive.OpenPiece(program_.issue.resources.background);
  archive.SkipForward(kBackgroundPixelsFrom);
  uint8_t* data = program_.pc.Conventional(kIoBufferSegment, kIoBufferDataOffset, kBackgroundMoveBytes);
  uint32_t position = 0;
  for (;;) {
    const uint32_t got = archive.ReadArchive(data, kBackgroundMoveBytes);
    // The block holds what the driver allocated and moves are even: a longer
    // or odd tail stops at its end.
    const uint32_t room = kBackgroundStoreBytes - position;
    const uint32_t length = std::min((got + 1) & ~1u, room);
    if (got == 0 || length == 0) break;
    Move(length, 0, RealModeAddress(kIoBufferSegment, kIoBufferDataOffset), handle_, position);
    position += length;
  }
  archive.ClosePiece();
}

void BackgroundStore::RedrawBackground() {
  if (!allocated_) return;  // nothing stored yet, and handle 0 would name conventional memory
  display::Banks& banks = program_.banks;
  uint32_t position = 0;
  uint32_t remaining = kBackgroundBytes;
  for (uint8_t bank = 0; remaining > 0; ++bank) {
    banks.SwitchBank(bank);
    for (uint16_t half : {uint16_t{0}, kBackgroundMoveBytes}) {
      if (remaining == 0) break;
      const uint32_t length = std::min<uint32_t>(remaining, kBackgroundMoveBytes);
      Move(length, handle_, position, 0, RealModeAddress(platform::kVideoWindowSegment, half));
      position += length;
      remaining -= length;
    }
  }
  banks.SwitchBank(0);
  banks.InvalidateBank();
}

void BackgroundStore::ReleaseBackgroundStore() {
  if (!allocated_) return;
  platform::Registers r;
  r.ax = kXmsFree;
  r.dx = handle_;
  program_.pc.XmsDriver(r);
  allocated_ = false;
}

void BackgroundStore::ExitWithMessage(const char* cp437Message) {
  PrintString(program_.pc, cp437Message);
  program_.ExitAtOnce(1);
}

void BackgroundStore::Move(uint32_t lengthBytes, uint16_t sourceHandle, uint32_t sourceOffset,
                           uint16_t destinationHandle, uint32_t destinationOffset) {
  uint8_t* record = moveRecord_.data();
  PutLe32(record, lengthBytes);
  PutLe16(record + 4, sourceHandle);
  PutLe32(record + 6, sourceOffset);
  PutLe16(record + 10, destinationHandle);
  PutLe32(record + 12, destinationOffset);
  platform::Registers r;
  r.ax = kXmsMove;
  r.dssi = record;
  program_.pc.XmsDriver(r);
}

}  // namespace vk::archive
