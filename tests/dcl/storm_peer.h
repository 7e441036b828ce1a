#pragma once
// libstorm's explode and implode (its copy of the classic C library), for
// the differential tests and the benchmark. Both go through the library's
// own read and write callbacks, over bytes held in memory.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "archive/dcl/format.h"

namespace vk::dcl::storm {

// The library's result codes.
enum class Result : unsigned {
  Ok = 0,
  BadDictionarySize = 1,
  BadMode = 2,
  BadData = 3,
  Aborted = 4,
};

struct Exploded {
  Result result = Result::Ok;
  std::vector<uint8_t> bytes;
};

// One work area, reused for every call: the benchmark measures the codec,
// not the allocation of its state.
class Codec {
 public:
  Codec();
  ~Codec();
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;

  [[nodiscard]] Exploded Explode(std::span<const uint8_t> stream);
  [[nodiscard]] std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode,
                                             DictionarySize size);

  // Decodes into a sink that keeps only the last block, as a streaming
  // caller would; the decoded byte count, or -1 when the library refused.
  [[nodiscard]] long long ExplodeDiscarding(std::span<const uint8_t> stream);

 private:
  std::unique_ptr<char[]> work_;
};

}  // namespace vk::dcl::storm
