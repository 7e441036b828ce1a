// Any input through the encoder and back: byte 0 picks the literal mode, the
// dictionary size, the search and, for one input in eight, repeating the
// input past several of the segments the encoder's threads take; the rest
// is the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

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
  std::vector<uint8_t> input(data + 1, data + size);
  unsigned threads = 1;
  if ((data[0] & 0x70) == 0x70 && search == vk::dcl::Search::Fast && !input.empty()) {
    // Repeated, the input's matches run across the segments' ends; three
    // threads must write the stream one does.
    while (input.size() < 70'000) input.insert(input.end(), data + 1, data + size);
    threads = 3;
  }
  const std::vector<uint8_t> stream = vk::dcl::Implode(input, mode, dictionary, search, threads);
  if (threads != 1 && stream != vk::dcl::Implode(input, mode, dictionary, search)) std::abort();
  const vk::dcl::ExplodedStream back = vk::dcl::ExplodeAll(stream);
  if (back.result != vk::dcl::ExplodeOk || back.bytes != input) std::abort();
  return 0;
}
