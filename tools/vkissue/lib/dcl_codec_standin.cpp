// Temporary: literal-only DCL streams until the codec lands. Removed then.
#include <stdexcept>

#include "vkissue/lib/dcl_codec.h"

namespace vk::issue {

// Each byte takes nine bits, low bit first: the shift by one puts a 0 flag in front, so 41h goes
// out as 82h.
std::vector<uint8_t> CompressPiece(std::span<const uint8_t> content, PieceCoding) {
  std::vector<uint8_t> out = {0, 6};
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t value, int width) {
    bits |= value << count;
    count += width;
    while (count >= 8) {
      out.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  for (uint8_t b : content) put(uint32_t{b} << 1, 9);
  // The end mark is a 1 flag, seven 0 bits and FFh, which ExplodePiece checks for.
  put(1, 1);
  put(0, 7);
  put(0xFF, 8);
  // Three bytes of content make 27 + 16 = 43 bits, so five zeros fill the last byte.
  if (count > 0) put(0, 8 - count);
  return out;
}

std::vector<uint8_t> ExplodePiece(std::span<const uint8_t> from) {
  // Empty content still gives two header bytes and a 16-bit end mark, hence four at least.
  if (from.size() < 4 || from[0] != 0 || from[1] != 6) throw std::runtime_error("stand-in: bad header");
  size_t bit = 16;
  auto get = [&](int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i, ++bit) {
      if (bit / 8 >= from.size()) throw std::runtime_error("stand-in: truncated");
      value |= uint32_t{(from[bit / 8] >> (bit % 8)) & 1u} << i;
    }
    return value;
  };
  std::vector<uint8_t> out;
  while (get(1) == 0) out.push_back(static_cast<uint8_t>(get(8)));
  if (get(7) != 0 || get(8) != 0xFF) throw std::runtime_error("stand-in: not a literal-only stream");
  return out;
}

}  // namespace vk::issue
