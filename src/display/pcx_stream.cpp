/*
 * Decodes a run-length coded picture into video memory block by block, with the screen position, a
 * split run and the last 768 bytes carried in state_ from one Write to the next. The first block
 * gives up its header, then runs go to PutRun and other bytes to PutLiterals, and both move on
 * through AdvanceBy. Reset has to come before another stream, and DacPalette holds a full palette
 * only once Complete is true.
 */
#include "display/pcx_stream.h"

#include <algorithm>
#include <cstring>

#include "display/banks.h"
#include "display/video_mode.h"

namespace vk::display {

namespace {

constexpr size_t kYMaxField = 10;
constexpr size_t kVerticalResolutionField = 14;
constexpr uint16_t kYMax320x200 = 199;
constexpr uint16_t kVerticalResolution320x200 = 200;
constexpr uint16_t kYMax350Lines = 350;

constexpr uint8_t kRunCodeBits = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;

uint16_t ReadLe16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool IsRunCode(uint8_t byte) {
  return (byte & kRunCodeBits) == kRunCodeBits;
}

// A run of count 0 writes its value once.
uint32_t RunLength(uint8_t code) {
  const uint32_t count = code & kRunCountMask;
  return count == 0 ? 1 : count;
}

}  // namespace

void PcxBlockWriter::Write(std::span<const uint8_t> block) {
  // This comes before the header is cut off, so the tail and streamBytes cover the raw stream.
  KeepTail(block);
  state_.streamBytes += block.size();

  if (state_.headerPending) {
    state_.headerPending = false;
    // The first block holds the whole header whenever the stream has one.
    if (block.size() < kPcxHeaderBytes) return;
    ReadHeader(block.first(kPcxHeaderBytes));
    block = block.subspan(kPcxHeaderBytes);
  }

  if (state_.bank < state_.bankLimit) banks_.SelectBank(static_cast<uint8_t>(state_.bank));

  const uint8_t* bytes = block.data();
  const size_t n = block.size();
  size_t i = 0;
  if (state_.runPending && n > 0) {
    // RunLength has already turned a count of 0 into 1, so pendingCount is 1 to 63 here.
    PutRun(bytes[0], state_.pendingCount);
    state_.runPending = false;
    i = 1;
  }
  while (i < n) {
    const uint8_t byte = bytes[i];
    if (IsRunCode(byte)) {
      if (i + 1 == n) {
        state_.runPending = true;
        state_.pendingCount = static_cast<uint8_t>(RunLength(byte));
        return;
      }
      PutRun(bytes[i + 1], RunLength(byte));
      i += 2;
    } else {
      // Literals are gathered up to the next run code and copied together: 05 06 C3 07 gives one
      // copy of two bytes, then a run of three 07s.
      size_t end = i + 1;
      while (end < n && !IsRunCode(bytes[end])) ++end;
      PutLiterals(bytes + i, end - i);
      i = end;
    }
  }
}

Palette PcxBlockWriter::DacPalette() const {
  Palette palette;
  // The file's 8-bit values become 6-bit ones: 255 gives 63.
  for (size_t i = 0; i < kPaletteBytes; ++i) palette[i] = static_cast<uint8_t>(state_.tail[i] >> 2);
  return palette;
}

void PcxBlockWriter::ReadHeader(std::span<const uint8_t> header) {
  const uint16_t yMax = ReadLe16(header, kYMaxField);
  const uint16_t verticalResolution = ReadLe16(header, kVerticalResolutionField);
  if (verticalResolution == kVerticalResolution320x200 || yMax == kYMax320x200) {
    videoMode_.SetBiosMode(kBiosMode320x200);
    videoMode_.ScreenOff();
    state_.bankLimit = 1;
  } else if (yMax == kYMax350Lines) {
    state_.clearBelow350 = true;
  }
}

void PcxBlockWriter::KeepTail(std::span<const uint8_t> block) {
  auto& tail = state_.tail;
  if (block.size() >= kPaletteBytes) {
    std::memcpy(tail.data(), block.data() + block.size() - kPaletteBytes, kPaletteBytes);
    return;
  }
  const size_t n = block.size();
  if (n == 0) return;  // an empty block may have no bytes to point at
  // The old bytes must move before the new ones are copied in. With n = 100, the newest 668 slide
  // to the front and the block fills the last 100.
  std::memmove(tail.data(), tail.data() + n, kPaletteBytes - n);
  std::memcpy(tail.data() + kPaletteBytes - n, block.data(), n);
}

void PcxBlockWriter::PutLiterals(const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(count, kBankBytes - state_.offset));
    // A dropped write still advances the position, so the rest of the stream is consumed as usual.
    if (state_.bank < state_.bankLimit) banks_.CopyInBank(state_.bank, state_.offset, bytes, n);
    AdvanceBy(n);
    bytes += n;
    count -= n;
  }
}

void PcxBlockWriter::PutRun(uint8_t value, uint32_t count) {
  while (count > 0) {
    const uint32_t n = std::min<uint32_t>(count, kBankBytes - state_.offset);
    if (state_.bank < state_.bankLimit) banks_.FillInBank(state_.bank, state_.offset, value, n);
    AdvanceBy(n);
    count -= n;
  }
}

// Past the end of a bank the next one is selected at once, as the offset
// wraps to 0.
void PcxBlockWriter::AdvanceBy(uint32_t count) {
  const uint32_t next = state_.offset + count;
  // Both callers cut their pieces at the bank's end, so next is at most kBankBytes, which the cast
  // turns into 0.
  state_.offset = static_cast<uint16_t>(next);
  if (next < kBankBytes) return;
  ++state_.bank;
  if (state_.bank < state_.bankLimit) banks_.SelectBank(static_cast<uint8_t>(state_.bank));
}

}  // namespace vk::display
