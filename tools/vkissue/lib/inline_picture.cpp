/*
 * Turns a picture into its piece and back: width and height in 16 bits each, then a byte for each
 * pixel. Both directions pass through CheckSize, so a size that could not be written is not
 * accepted when read.
 */
#include "vkissue/lib/inline_picture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {

void CheckSize(int width, int height) {
  if (width < 1 || height < 1) throw std::runtime_error("inline picture without pixels");
  // 300 x 300 makes 90,000 and is refused although each side fits in 16 bits. The four bytes of
  // the size fields count towards the buffer too.
  const long area = static_cast<long>(width) * height;
  // The program forms w x h in 16 bits.
  if (width > 0xFFFF || height > 0xFFFF || area > 0xFFFF ||
      4 + area > static_cast<long>(kPictureBufferRoomBytes)) {
    throw std::runtime_error("inline picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels is larger than the program's picture buffer");
  }
}

}  // namespace

std::vector<uint8_t> EncodeInlinePicture(const InlinePicture& picture) {
  CheckSize(picture.width, picture.height);
  // The size fields must describe exactly the pixels that follow, or decoding would fail.
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    throw std::runtime_error("inline picture of inconsistent size");
  }
  // Sized up front: GCC 12 sees a false overflow in growing the vector field by field.
  std::vector<uint8_t> out(4 + picture.pixels.size());
  PutU16(std::span(out).first<2>(), static_cast<uint16_t>(picture.width));
  PutU16(std::span(out).subspan<2, 2>(), static_cast<uint16_t>(picture.height));
  std::copy(picture.pixels.begin(), picture.pixels.end(), out.begin() + 4);
  return out;
}

InlinePicture DecodeInlinePicture(std::span<const uint8_t> piece) {
  ByteReader in(piece, "inline picture");
  InlinePicture picture;
  picture.width = in.U16();
  picture.height = in.U16();
  CheckSize(picture.width, picture.height);
  const auto pixels = in.Take(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  // A 10 x 5 picture fills 4 + 50 = 54 bytes, and a longer piece is an error.
  if (in.remaining() != 0) throw std::runtime_error("inline picture: bytes after its pixels");
  picture.pixels.assign(pixels.begin(), pixels.end());
  return picture;
}

}  // namespace vk::issue
