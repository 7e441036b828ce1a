/*
 * Writes and reads one fixed picture layout. Everything in front of the pixels depends on the
 * palette alone, so Header serves both ways: the writer puts it before the pixels, and the reader
 * rebuilds it from the palette it finds and compares. No chunks are parsed, and a file with the
 * same picture in another chunk order is refused.
 */
#include "vkissue/lib/ilbm.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {

constexpr uint32_t kBitmapHeaderBytes = 20;
constexpr uint32_t kColourMapBytes = 768;
constexpr uint32_t kBodyBytes = kScreenWidth * kScreenHeight;

// Everything in front of the pixels, with `palette` as the colour map.
std::vector<uint8_t> Header(const Palette8& palette) {
  // The fields must add up to kBackgroundPixelsAt: 12 for the form, 28 for BMHD, 776 for CMAP and
  // 8 for the BODY head make 824.
  ByteWriter out;
  out.Text("FORM");
  // An IFF size leaves out its own eight-byte head: 308,024 - 8 = 308,016.
  out.U32BigEndian(static_cast<uint32_t>(kBackgroundBytes - 8));
  out.Text("ILBM");
  out.Text("BMHD");
  out.U32BigEndian(kBitmapHeaderBytes);
  out.U16BigEndian(kScreenWidth);
  out.U16BigEndian(kScreenHeight);
  out.U16BigEndian(0);  // x
  out.U16BigEndian(0);  // y
  out.U8(8);            // planes
  out.U8(0);            // no masking
  out.U8(0);            // no compression
  out.U8(0);            // pad
  out.U16BigEndian(0);  // transparent colour
  out.U8(1);            // aspect 1:1
  out.U8(1);
  out.U16BigEndian(kScreenWidth);  // page
  out.U16BigEndian(kScreenHeight);
  out.Text("CMAP");
  out.U32BigEndian(kColourMapBytes);
  out.Bytes(palette);
  out.Text("BODY");
  out.U32BigEndian(kBodyBytes);
  return std::move(out.bytes());
}

}  // namespace

std::vector<uint8_t> WriteBackgroundIlbm(const IndexedPicture& picture) {
  if (picture.width != kScreenWidth || picture.height != kScreenHeight ||
      picture.pixels.size() != kBodyBytes) {
    throw std::runtime_error("the background must be 640 x 480 pixels");
  }
  std::vector<uint8_t> file = Header(picture.palette);
  file.insert(file.end(), picture.pixels.begin(), picture.pixels.end());
  return file;
}

IndexedPicture ReadBackgroundIlbm(std::span<const uint8_t> file) {
  // Checked first, because the fixed offsets below rely on this length.
  if (file.size() != kBackgroundBytes) {
    throw std::runtime_error("background: " + std::to_string(file.size()) + " bytes where " +
                             std::to_string(kBackgroundBytes) + " belong");
  }
  IndexedPicture picture;
  picture.width = kScreenWidth;
  picture.height = kScreenHeight;
  // The colours start after the form (12), BMHD (28) and the CMAP head (8).
  std::copy_n(file.begin() + 48, kColourMapBytes, picture.palette.begin());
  const std::vector<uint8_t> expected = Header(picture.palette);
  if (!std::equal(expected.begin(), expected.end(), file.begin())) {
    throw std::runtime_error("background: not the ILBM layout the program reads");
  }
  picture.pixels.assign(file.begin() + kBackgroundPixelsAt, file.end());
  return picture;
}

}  // namespace vk::issue
