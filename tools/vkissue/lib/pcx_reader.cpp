/*
 * Decodes a PCX file into palette indices and a palette, checking each part before using it. The
 * palette is found by counting back from the end of the file, and what lies between the header and
 * the marker byte is the run-length stream. That stream is unpacked line by line and must be used
 * up exactly.
 */
#include "vkissue/lib/pcx_reader.h"

#include <algorithm>
#include <stdexcept>

#include "vkissue/lib/bytes.h"
#include "vkissue/lib/pcx_writer.h"

namespace vk::issue {

IndexedPicture ReadPcx(std::span<const uint8_t> file) {
  auto fail = [](const std::string& what) -> void { throw std::runtime_error("PCX: " + what); };
  // The least size is 128 + 1 + 768 = 897 bytes, which keeps the subtractions for the palette and
  // stream positions from wrapping.
  if (file.size() < kPcxHeaderBytes + 1 + kPcxPaletteBytes) fail("too short");
  ByteReader header(file.first(kPcxHeaderBytes), "PCX header");
  const uint8_t maker = header.U8();
  const uint8_t version = header.U8();
  const uint8_t encoding = header.U8();
  const uint8_t bits = header.U8();
  if (maker != 0x0A || version != 5 || encoding != 1 || bits != 8) {
    fail("not a version 5 run-length coded 8-bit file");
  }
  const uint16_t xMin = header.U16();
  const uint16_t yMin = header.U16();
  const uint16_t xMax = header.U16();
  const uint16_t yMax = header.U16();
  // Skips the two resolution fields, the 16-colour palette and a reserved byte, from offset 12 to
  // the plane count at 65.
  header.Take(4 + 48 + 1);
  const uint8_t planes = header.U8();
  const uint16_t bytesPerLine = header.U16();
  if (planes != 1) fail("more than one plane");
  if (xMax < xMin || yMax < yMin) fail("empty picture");

  IndexedPicture picture;
  // The corners are inclusive: 0 to 319 gives a width of 320.
  picture.width = xMax - xMin + 1;
  picture.height = yMax - yMin + 1;
  if (bytesPerLine < picture.width) fail("lines shorter than the picture");
  const size_t paletteAt = file.size() - kPcxPaletteBytes;
  if (file[paletteAt - 1] != kPcxPaletteMarker) fail("no palette marker before the palette");
  std::copy(file.begin() + static_cast<ptrdiff_t>(paletteAt), file.end(), picture.palette.begin());

  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  const std::span<const uint8_t> stream = file.subspan(kPcxHeaderBytes, paletteAt - 1 - kPcxHeaderBytes);
  size_t in = 0;
  std::vector<uint8_t> line(bytesPerLine);
  for (int y = 0; y < picture.height; ++y) {
    for (size_t x = 0; x < line.size();) {
      if (in >= stream.size()) fail("pixel data ends early");
      uint8_t code = stream[in++];
      size_t count = 1;
      // With both top bits set, the low six are a count and the next byte the value: C5h 07h is
      // five pixels of 7. A value of C0h or more therefore needs a run even when single.
      if ((code & 0xC0) == 0xC0) {
        count = std::max<size_t>(code & 0x3F, 1);  // as the picture view reads a count of 0
        if (in >= stream.size()) fail("pixel data ends early");
        code = stream[in++];
      }
      // Must come before the fill, which would otherwise write past the line buffer.
      if (x + count > line.size()) fail("a run crosses the end of a line");
      std::fill_n(line.begin() + static_cast<ptrdiff_t>(x), count, code);
      x += count;
    }
    // Only the picture's width is kept; padding, such as the 320th byte of a 319-pixel line, is
    // dropped.
    std::copy_n(line.begin(), picture.width,
                picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width);
  }
  if (in != stream.size()) fail("bytes between the pixel data and the palette");
  return picture;
}

}  // namespace vk::issue
