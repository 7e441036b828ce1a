// Any input through the encoder and back: byte 0 picks the literal mode, the
// dictionary size and the search, the rest is the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "archive/dcl/explode.h"
#include "archive/dcl/implode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto mode = (data[0] & 1) != 0 ? vk::dcl::LiteralMode::Ascii : vk::dcl::LiteralMode::Binary;
  constexpr vk::dcl::DictionarySize kSizes[] = {vk::dcl::DictionarySize::Bytes1024,
                                                vk::dcl::DictionarySize::Bytes2048,
                                                vk::dcl::DictionarySize::Bytes4096};
  const vk::dcl::DictionarySize dictionary = kSizes[(data[0] >> 1) % 3];
  const auto search = (data[0] & 0x80) != 0 ? vk::dcl::Search::Exhaustive : vk::dcl::Search::Fast;
  const std::span<const uint8_t> input(data + 1, size - 1);
  const vk::dcl::ExplodedStream back = vk::dcl::ExplodeAll(vk::dcl::Implode(input, mode, dictionary, search));
  if (back.result != vk::dcl::ExplodeOk ||
      !std::equal(back.bytes.begin(), back.bytes.end(), input.begin(), input.end())) {
    std::abort();
  }
  return 0;
}
