/*
 * Copies blocks in and out of video memory, cutting each at the memory's end. Reads beyond it give
 * zeros and writes beyond it are dropped.
 */
#include "platform/card/video_memory.h"

#include <algorithm>

namespace vk::platform {

void VideoMemory::ReadBlock(uint32_t address, std::span<uint8_t> out) const {
  // With 512 KB, a 64 KB read at 7C000h gets 16 KB of memory and 48 KB of zeros.
  const size_t inside = address < bytes_.size() ? std::min(out.size(), bytes_.size() - address) : 0;
  if (inside > 0) std::copy_n(bytes_.begin() + address, inside, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(inside), out.end(), 0);
}

void VideoMemory::WriteBlock(uint32_t address, std::span<const uint8_t> in) {
  const size_t inside = address < bytes_.size() ? std::min(in.size(), bytes_.size() - address) : 0;
  const auto target = bytes_.begin() + address;
  // The program redraws its pointer and buttons unchanged at every poll.
  if (inside == 0 || std::equal(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(inside), target)) return;
  std::copy_n(in.begin(), inside, target);
  ++changes_;
}

void VideoMemory::Clear() {
  std::fill(bytes_.begin(), bytes_.end(), 0);
  // Counts even if the memory was already zero.
  ++changes_;
}

}  // namespace vk::platform
