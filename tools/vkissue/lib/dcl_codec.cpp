#include "vkissue/lib/dcl_codec.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "archive/dcl/explode.h"
#include "archive/dcl/implode.h"

namespace vk::issue {

std::vector<uint8_t> CompressPiece(std::span<const uint8_t> content, PieceCoding coding) {
  return dcl::Implode(content,
                      coding == PieceCoding::kAscii ? dcl::LiteralMode::Ascii : dcl::LiteralMode::Binary,
                      dcl::DictionarySize::Bytes4096);
}

std::vector<uint8_t> ExplodePiece(std::span<const uint8_t> from) {
  size_t position = 0;
  std::vector<uint8_t> out;
  dcl::Exploder exploder;
  const dcl::ExplodeResult result = exploder.Explode(
      [&](std::span<uint8_t> buffer) {
        const size_t count = std::min(buffer.size(), from.size() - position);
        std::copy_n(from.begin() + static_cast<ptrdiff_t>(position), count, buffer.begin());
        position += count;
        return count;
      },
      [&](std::span<const uint8_t> block) { out.insert(out.end(), block.begin(), block.end()); });
  if (result != dcl::ExplodeOk) {
    throw std::runtime_error("the piece does not decode: " + std::string(dcl::ExplodeResultName(result)));
  }
  return out;
}

}  // namespace vk::issue
