/*
 * Carries the background from the archive through a conventional-memory buffer into an XMS block,
 * and from there to the video window. LoadBackground sets up the block itself before filling it;
 * redrawing and releasing do nothing unless a block is held. Both directions go through Move,
 * which rebuilds one shared move record for each call.
 */
#include "archive/background_store.h"

#include <algorithm>
#include <cstring>

#include "archive/io_buffer.h"
#include "services/dos_calls.h"
#include "services/xms_calls.h"

namespace vk::archive {

namespace {

// Conventional memory in a move record: offset, then segment.
constexpr uint32_t RealModeAddress(uint16_t segment, uint16_t offset) {
  // Segment 0xA000 with offset 0x8000 gives 0xA0008000; stored little-endian, the offset word
  // comes first, as the driver expects.
  return static_cast<uint32_t>(segment) << 16 | offset;
}

constexpr std::string_view kNotEnoughXms = "Nincs el\x82g XMS mem\xA2ria!\r\n";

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

}  // namespace

void BackgroundStore::SetUpBackgroundStore() {
  platform::Pc& pc = pc_;
  if (!services::XmsInstalled(pc))
    ExitWithMessage(
        "Hiba az XMS mem\xA2ri\xA0"
        "ban!\r\n");
  services::XmsTakeDriver(pc);

  services::PrintString(pc, "         \r\n     ");
  pc.Pause(kSetUpPauseUs);

  // Enough free memory in total may still be split into smaller blocks, so the allocation below
  // can fail too and gives the same message.
  if (services::XmsTotalFreeKb(pc) < kBackgroundStoreKb) ExitWithMessage(kNotEnoughXms);
  const services::XmsAnswer block = services::XmsAllocate(pc, kBackgroundStoreKb);
  if (!block.ok) ExitWithMessage(kNotEnoughXms);
  handle_ = block.value;
  allocated_ = true;
}

void BackgroundStore::LoadBackground() {
  SetUpBackgroundStore();
  Archive& archive = archive_;
  archive.OpenPiece(issue_.resources.background);
  archive.SkipForward(kBackgroundPixelsFrom);
  uint8_t* data = pc_.Conventional(kIoBufferSegment, kIoBufferDataOffset, kBackgroundMoveBytes);
  uint32_t position = 0;
  for (;;) {
    const uint32_t got = archive.ReadArchive(data, kBackgroundMoveBytes);
    // The block holds what the driver allocated and moves are even: a longer
    // or odd tail stops at its end.
    const uint32_t room = kBackgroundStoreBytes - position;
    // Rounding up turns 101 bytes into 102, the last being whatever the buffer held. Position and
    // room stay even, so the cap never makes a length odd. Reading is bounded by the block and not
    // by the piece, so up to 2,048 bytes after the 307,200 pixels may be stored; redrawing ignores
    // them.
    const uint32_t length = std::min((got + 1) & ~1u, room);
    if (got == 0 || length == 0) break;
    Move(length, 0, RealModeAddress(kIoBufferSegment, kIoBufferDataOffset), handle_, position);
    position += length;
  }
  archive.ClosePiece();
}

void BackgroundStore::RedrawBackground() {
  if (!allocated_) return;  // nothing stored yet, and handle 0 would name conventional memory
  display::Banks& banks = banks_;
  uint32_t position = 0;
  uint32_t remaining = kBackgroundBytes;
  // The 307,200 bytes fill banks 0 to 3 with 65,536 each and leave 45,056 for bank 4, moved as
  // 32,768 and 12,288. The bank must be selected before the move, since the driver writes straight
  // into the window.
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
  services::XmsFree(pc_, handle_);
  // Clearing the flag keeps a second release from freeing the handle again and stops later redraws
  // from reading a freed block.
  allocated_ = false;
}

void BackgroundStore::ExitWithMessage(std::string_view cp437Message) {
  services::PrintString(pc_, cp437Message);
  end_.ExitAtOnce(1);
}

void BackgroundStore::Move(uint32_t lengthBytes, uint16_t sourceHandle, uint32_t sourceOffset,
                           uint16_t destinationHandle, uint32_t destinationOffset) {
  // The fields are written at fixed byte offsets because the record is packed: a plain struct
  // would usually be padded before the 32-bit offset at byte 6. Handle 0 marks conventional
  // memory, whose offset is then a segment and offset pair.
  uint8_t* record = moveRecord_.data();
  PutLe32(record, lengthBytes);
  PutLe16(record + 4, sourceHandle);
  PutLe32(record + 6, sourceOffset);
  PutLe16(record + 10, destinationHandle);
  PutLe32(record + 12, destinationOffset);
  services::XmsMove(pc_, moveRecord_);
}

}  // namespace vk::archive
