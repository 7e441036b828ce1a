#pragma once
// How the codec meets its caller: bytes come in through a read operation and
// go out through a write operation, so that neither side holds more than a
// window of them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vk::dcl {

// Fills `buffer` with up to buffer.size() bytes and returns how many it
// delivered; 0 means the input is exhausted.
using ReadOperation = std::function<size_t(std::span<uint8_t> buffer)>;
// Takes the next block of output. The bytes belong to the codec and are
// overwritten once the operation returns.
using WriteOperation = std::function<void(std::span<const uint8_t> block)>;

}  // namespace vk::dcl
