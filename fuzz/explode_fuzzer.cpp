// Any bytes as a stream: the decoder ends in one of its results, with the
// write contract kept, and never reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "archive/dcl/explode.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vk::dcl::Exploder exploder;  // reused, as the program reuses its one decoder
  const std::span<const uint8_t> stream(data, size);
  size_t position = 0;
  size_t writes = 0;
  bool lastSeen = false;
  const vk::dcl::ExplodeResult result = exploder.Explode(
      [&](std::span<uint8_t> buffer) {
        Check(buffer.size() == vk::dcl::kReadBlockBytes);
        const size_t n = std::min(buffer.size(), stream.size() - position);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(position), n, buffer.begin());
        position += n;
        return n;
      },
      [&](std::span<const uint8_t> block) {
        Check(!lastSeen);
        Check(block.size() <= vk::dcl::kWriteBlockBytes);
        lastSeen = block.size() < vk::dcl::kWriteBlockBytes;
        ++writes;
      });
  Check(result <= vk::dcl::ExplodeTruncated);
  if (result == vk::dcl::ExplodeOk || result == vk::dcl::ExplodeTruncated) {
    Check(lastSeen);
  } else {
    Check(writes == 0);
  }
  return 0;
}
