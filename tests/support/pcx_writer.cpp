/*
 * Turns palette-indexed pixels into a PCX stream and makes pictures to feed it. WritePcx puts out
 * the header, then each line coded on its own so that no run crosses a line end, then the marker
 * and palette. PatternImage derives its pixels from the seed alone, so the same arguments give the
 * same picture.
 */
#include "support/pcx_writer.h"

#include <algorithm>

namespace vk::test {

namespace {

constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVersion5 = 5;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr uint8_t kPaletteMarker = 0x0C;
// The count has the six bits below the two marker bits.
constexpr size_t kLongestRun = 63;

void PutLe16(std::array<uint8_t, 128>& header, size_t at, uint16_t value) {
  header[at] = static_cast<uint8_t>(value);
  header[at + 1] = static_cast<uint8_t>(value >> 8);
}

void EncodeLine(const uint8_t* line, size_t width, std::vector<uint8_t>& out) {
  size_t x = 0;
  while (x < width) {
    const uint8_t value = line[x];
    size_t run = 1;
    while (x + run < width && run < kLongestRun && line[x + run] == value) ++run;
    // A byte of C0h or above would be read as a count, so even a single one is written as a run:
    // C5 becomes C1 C5, while a lone 05 stays 05. Seventy bytes of 05 become FF 05 C7 05, runs of
    // 63 and 7.
    if (run > 1 || value >= 0xC0) {
      out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(value);
    } else {
      out.push_back(value);
    }
    x += run;
  }
}

}  // namespace

std::array<uint8_t, 128> PcxHeader(int width, int height, const PcxHeaderFields& fields) {
  std::array<uint8_t, 128> header{};
  header[0] = kManufacturer;
  header[1] = kVersion5;
  header[2] = kRunLengthEncoding;
  header[3] = 8;  // bits per pixel
  // The maximum is inclusive: a width of 640 is stored as 639.
  PutLe16(header, 8, static_cast<uint16_t>(width - 1));
  PutLe16(header, 10, fields.yMax.value_or(static_cast<uint16_t>(height - 1)));
  PutLe16(header, 12, static_cast<uint16_t>(width));
  PutLe16(header, 14, fields.verticalResolution.value_or(static_cast<uint16_t>(height)));
  header[65] = 1;  // planes
  PutLe16(header, 66, static_cast<uint16_t>(width));
  PutLe16(header, 68, 1);  // colour palette
  return header;
}

std::vector<uint8_t> WritePcx(const PcxImage& image, const PcxHeaderFields& fields) {
  const auto header = PcxHeader(image.width, image.height, fields);
  std::vector<uint8_t> out(header.begin(), header.end());
  const auto width = static_cast<size_t>(image.width);
  for (int y = 0; y < image.height; ++y) EncodeLine(image.pixels.data() + y * width, width, out);
  out.push_back(kPaletteMarker);
  out.insert(out.end(), image.palette.begin(), image.palette.end());
  return out;
}

PcxImage PatternImage(int width, int height, uint32_t seed) {
  PcxImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height);
  // The added 1 keeps seed 0 from giving state 0, which the shifts and XORs below could never
  // leave.
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  size_t i = 0;
  while (i < image.pixels.size()) {
    const uint32_t r = next();
    // Bit 8 chooses between a run and a single byte, and the bits above it give a length of 1 to
    // 90, enough to make the encoder split. For r = 0B05h the run is 6 bytes of 05.
    const size_t run = (r & 0x100) != 0 ? 1 + (r >> 9) % 90 : 1;
    const auto value = static_cast<uint8_t>(r);
    for (size_t k = 0; k < run && i < image.pixels.size(); ++k) image.pixels[i++] = value;
  }
  // Distinct colours, each component a multiple of 4 so that the DAC's six
  // bits keep it whole.
  for (size_t entry = 0; entry < 256; ++entry) {
    // Red holds the low six bits of the entry and green the top two, so no two entries match.
    // Entry 200 gives 32, 252, 224.
    image.palette[entry * 3] = static_cast<uint8_t>((entry & 0x3F) << 2);
    image.palette[entry * 3 + 1] = static_cast<uint8_t>(((entry >> 6) * 21) << 2);
    image.palette[entry * 3 + 2] = static_cast<uint8_t>(((entry * 7) & 0x3F) << 2);
  }
  return image;
}

}  // namespace vk::test
