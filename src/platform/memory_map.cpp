/*
 * Routes reads and writes of real-mode memory to conventional memory, the card's window, its text
 * buffer or its ROM. Read and Write take linear addresses, and ForEachPiece cuts their range at
 * region borders. Peek and Poke take a segment and offset, cut the range where the offset wraps,
 * and pass the pieces to Read and Write. Conventional instead hands out a direct pointer, past all
 * this routing.
 */
#include "platform/memory_map.h"

#include <algorithm>

#include "platform/api/pc.h"

namespace vk::platform {

namespace {

constexpr uint32_t kWindowStart = RealAddress(kVideoWindowSegment, 0);
constexpr uint32_t kTextStart = RealAddress(kTextScreenSegment, 0);
constexpr uint32_t kRomStart = RealAddress(kVideoBiosSegment, 0);
constexpr uint8_t kOpenBus = 0xFF;

enum class Region { Conventional, Window, Text, Rom, Unmapped };

struct Span {
  Region region;
  uint32_t start;
  uint32_t end;
};

// Finds the region that holds an address below kRealAddressSpace; `end` is exclusive. For an
// unmapped address `start` is the address itself, so the offset passed on is 0 rather than a
// distance into the gap.
Span RegionAt(uint32_t address) {
  if (address < kConventionalBytes) return {Region::Conventional, 0, kConventionalBytes};
  if (address >= kWindowStart && address < kWindowStart + kWindowBytes) {
    return {Region::Window, kWindowStart, kWindowStart + kWindowBytes};
  }
  if (address >= kTextStart && address < kTextStart + kTextBufferBytes) {
    return {Region::Text, kTextStart, kTextStart + kTextBufferBytes};
  }
  if (address >= kRomStart && address < kRomStart + kVideoBiosRomBytes) {
    return {Region::Rom, kRomStart, kRomStart + kVideoBiosRomBytes};
  }
  // Up to whichever mapped region comes next.
  uint32_t end = kRealAddressSpace;
  for (const uint32_t start : {kWindowStart, kTextStart, kRomStart}) {
    if (start > address) end = std::min(end, start);
  }
  return {Region::Unmapped, address, end};
}

// Calls `each(span, offsetInRegion, piece)` for the pieces of [address,
// address + count) that lie in one region each.
template <typename Each>
void ForEachPiece(uint32_t address, size_t count, Each each) {
  size_t done = 0;
  while (done < count) {
    // A range that runs past the top of the address space goes on at address 0.
    const uint32_t at = (address + static_cast<uint32_t>(done)) % kRealAddressSpace;
    const Span span = RegionAt(at);
    // `at` lies below the region's end, so each piece has at least one byte and the loop moves on.
    const size_t piece = std::min<size_t>(count - done, span.end - at);
    each(span.region, at - span.start, done, piece);
    done += piece;
  }
}

}  // namespace

void MemoryMap::Read(uint32_t address, std::span<uint8_t> out) const {
  ForEachPiece(address, out.size(), [&](Region region, uint32_t offset, size_t done, size_t piece) {
    const auto to = out.subspan(done, piece);
    switch (region) {
      case Region::Conventional:
        std::copy_n(conventional_.begin() + offset, piece, to.begin());
        return;
      case Region::Window:
        card_.ReadWindowBlock(static_cast<uint16_t>(offset), to);
        return;
      case Region::Text:
        for (size_t i = 0; i < piece; ++i) to[i] = card_.Text().Read(offset + static_cast<uint32_t>(i));
        return;
      case Region::Rom:
        for (size_t i = 0; i < piece; ++i) to[i] = card_.ReadRom(offset + static_cast<uint32_t>(i));
        return;
      case Region::Unmapped:
        // Unmapped addresses read as FFh.
        std::fill(to.begin(), to.end(), kOpenBus);
        return;
    }
  });
}

void MemoryMap::Write(uint32_t address, std::span<const uint8_t> in) {
  ForEachPiece(address, in.size(), [&](Region region, uint32_t offset, size_t done, size_t piece) {
    const auto from = in.subspan(done, piece);
    switch (region) {
      case Region::Conventional:
        std::copy(from.begin(), from.end(), conventional_.begin() + offset);
        return;
      case Region::Window:
        card_.WriteWindowBlock(static_cast<uint16_t>(offset), from);
        return;
      case Region::Text:
        for (size_t i = 0; i < piece; ++i) card_.Text().Write(offset + static_cast<uint32_t>(i), from[i]);
        return;
      case Region::Rom:
      // Writes to ROM and to unmapped addresses are dropped.
      case Region::Unmapped:
        return;
    }
  });
}

void MemoryMap::Peek(uint16_t segment, uint16_t offset, std::span<uint8_t> out) const {
  size_t done = 0;
  while (done < out.size()) {
    // 32 bytes from offset FFF0h are read as 16 up to the segment's end and 16 from its offset 0,
    // not from the memory that follows.
    const size_t piece = std::min<size_t>(out.size() - done, 0x10000 - offset);
    Read(RealAddress(segment, offset), out.subspan(done, piece));
    done += piece;
    // The cast turns 10000h into 0, which is the wrap.
    offset = static_cast<uint16_t>(offset + piece);
  }
}

void MemoryMap::Poke(uint16_t segment, uint16_t offset, std::span<const uint8_t> in) {
  size_t done = 0;
  while (done < in.size()) {
    // Cut as in Peek: the offset wraps within the segment, so the bytes past its end land at its
    // start.
    const size_t piece = std::min<size_t>(in.size() - done, 0x10000 - offset);
    Write(RealAddress(segment, offset), in.subspan(done, piece));
    done += piece;
    offset = static_cast<uint16_t>(offset + piece);
  }
}

// Gives a pointer to `count` bytes in one run, or null when they don't all lie in conventional
// memory or would wrap within the segment. A caller that gets null can still use Peek and Poke,
// which handle both cases.
uint8_t* MemoryMap::Conventional(uint16_t segment, uint16_t offset, size_t count) {
  const uint32_t address = RealAddress(segment, offset);
  // At offset FFFFh one byte passes the first test, but two make 10001h and are refused.
  if (offset + count > 0x10000 || address + count > kConventionalBytes) return nullptr;
  return conventional_.data() + address;
}

}  // namespace vk::platform
