/*
 * Maps the tool's choice of piece coding onto the DCL imploder's settings and returns its output
 * unchanged.
 */
#include "vkissue/lib/dcl_codec.h"

#include <thread>

#include "archive/dcl/implode.h"

namespace vk::issue {

std::vector<uint8_t> CompressPiece(std::span<const uint8_t> content, PieceCoding coding) {
  // The last argument can be 0: hardware_concurrency() returns that when the count is unknown.
  return dcl::Implode(content,
                      coding == PieceCoding::kAscii ? dcl::LiteralMode::Ascii : dcl::LiteralMode::Binary,
                      dcl::DictionarySize::Bytes4096, dcl::Search::Fast, std::thread::hardware_concurrency());
}

}  // namespace vk::issue
