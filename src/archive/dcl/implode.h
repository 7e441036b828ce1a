#pragma once
// The DCL implode encoder. It parses with the format's fixed code lengths:
// every position's matches (the nearest of each length, from hash chains)
// and literals are weighed by their cost in bits, and the cheapest path
// through the input is sent.

#include <cstdint>
#include <span>
#include <vector>

#include "archive/dcl/format.h"

namespace vk::dcl {

// One complete stream, header and end code included. When the end code ends
// on a byte boundary a zero byte follows it, for decoders that read one byte
// ahead; so even the empty input gives 5 bytes, more than the 4 that some
// decoders refuse.
[[nodiscard]] std::vector<uint8_t> Implode(std::span<const uint8_t> input,
                                           LiteralMode mode = LiteralMode::Binary,
                                           DictionarySize size = DictionarySize::Bytes4096);

}  // namespace vk::dcl
