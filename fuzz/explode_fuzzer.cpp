// Any bytes as a stream: the decoder ends in one of its results, with the
// write contract kept, and never reads or writes out of bounds; both builds
// of its loop give the same result and output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "archive/dcl/explode.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

namespace {

struct Run {
  vk::dcl::ExplodeResult result;
  std::vector<uint8_t> output;
};

// Decodes the stream with the write contract checked.
Run Decode(vk::dcl::Exploder& exploder, std::span<const uint8_t> stream) {
  Run run;
  size_t position = 0;
  size_t writes = 0;
  bool lastSeen = false;
  run.result = exploder.Explode(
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
        run.output.insert(run.output.end(), block.begin(), block.end());
      });
  Check(run.result <= vk::dcl::ExplodeTruncated);
  if (run.result == vk::dcl::ExplodeOk || run.result == vk::dcl::ExplodeTruncated) {
    Check(lastSeen);
  } else {
    Check(writes == 0);
  }
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Reused, as the program reuses its one decoder.
  static vk::dcl::Exploder fastest(vk::dcl::DecodePath::Fastest);
  static vk::dcl::Exploder portable(vk::dcl::DecodePath::Portable);
  const std::span<const uint8_t> stream(data, size);
  const Run run = Decode(fastest, stream);
  const Run check = Decode(portable, stream);
  Check(run.result == check.result && run.output == check.output);
  return 0;
}
