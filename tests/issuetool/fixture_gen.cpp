// Makes the fixture issue's generated content: pictures, images, modules and
// a font, small and regular so that the tests can tell every pixel.
//   vk_issue_fixture_gen OUTPUT_DIR
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "data/menu_palette.h"

namespace {

namespace fs = std::filesystem;
using vk::tools::WritePngIndexed;
using vk::tools::WritePngRgba;

// Red equals the index, so no two entries have the same colour and a pixel's index can be told
// from its colour. Blue wraps at 256: with seed 3, entry 100 gets 300 - 256 = 44.
std::vector<uint8_t> RampPalette(int seed) {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(i);
    palette[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(255 - i);
    palette[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(i * seed);
  }
  return palette;
}

// Widens the 6-bit colour values to 8 bits by repeating their top two bits at the bottom, so that
// the range is filled: 3Fh becomes FFh, 20h becomes 82h and 0 stays 0.
std::vector<uint8_t> MenuPalette8() {
  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<uint8_t>((vk::data::kMenuPalette[i] << 2) | (vk::data::kMenuPalette[i] >> 4));
  }
  return palette;
}

// Calls pixel(x, y) row by row from the top left and keeps the low 8 bits of what it returns.
template <typename Pixel>
std::vector<uint8_t> Indices(int width, int height, Pixel pixel) {
  std::vector<uint8_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.push_back(static_cast<uint8_t>(pixel(x, y)));
  }
  return out;
}

void Indexed(const fs::path& path, int width, int height, const std::vector<uint8_t>& palette, auto pixel) {
  WritePngIndexed(path, width, height, Indices(width, height, pixel), palette);
}

// A module: 31 instruments with "M.K.", or 15 without a signature; one
// pattern and one short sample.
std::vector<uint8_t> Module(bool signed31, const std::string& title) {
  const int instruments = signed31 ? 31 : 15;
  std::vector<uint8_t> m(20, 0);
  for (size_t i = 0; i < title.size() && i < 20; ++i) m[i] = static_cast<uint8_t>(title[i]);
  for (int i = 0; i < instruments; ++i) {
    // A 30-byte instrument record. Its length field is a big-endian word count, so the 8 in its
    // low byte means 16 bytes, which must match the sample data added at the end.
    std::vector<uint8_t> sample(30, 0);
    if (i == 0) {
      sample[23] = 8;   // 8 words
      sample[25] = 64;  // volume
    }
    sample[29] = 1;  // loop length 1 word: no loop
    m.insert(m.end(), sample.begin(), sample.end());
  }
  m.push_back(1);                       // song length
  m.push_back(signed31 ? 0x7F : 0x78);  // restart
  // All 128 orders are 0, so the one pattern is the one played.
  m.insert(m.end(), 128, 0);            // orders
  // Without the signature the pattern follows the orders at once: it starts at byte 600 with 15
  // instruments, and at 1084 with 31 and the signature.
  if (signed31) m.insert(m.end(), {'M', '.', 'K', '.'});
  // 64 rows of 4 channels with 4 bytes each; bytes 0 to 3 are channel 1 of the first row, 4 to 7
  // channel 2.
  std::vector<uint8_t> pattern(1024, 0);
  pattern[1] = 214;   // C-3
  pattern[2] = 0x10;  // sample 1
  pattern[6] = 0x0F;  // F06 on channel 2: speed 6
  pattern[7] = 0x06;
  m.insert(m.end(), pattern.begin(), pattern.end());
  // Signed samples that alternate between -64 and 64, 16 bytes in all as the first instrument
  // says.
  for (int i = 0; i < 16; ++i) m.push_back(static_cast<uint8_t>(i % 2 ? 0x40 : 0xC0));
  return m;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers both opening
  // and writing.
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vk_issue_fixture_gen OUTPUT_DIR\n";
    return 2;
  }
  const fs::path out = argv[1];
  // The folders have to be there before the writes below, since opening an output file does not
  // create them.
  for (const char* folder : {"pictures", "inline", "images", "music", "files"})
    fs::create_directories(out / folder);
  const std::vector<uint8_t> menu = MenuPalette8();

  // 256 colours in blocks of 40 x 30, as RGBA: kept exactly.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // 16 columns by 16 rows of blocks, each with its own red and green pair: the last block has
      // 240 in both.
      rgba.insert(rgba.end(),
                  {static_cast<uint8_t>(x / 40 * 16), static_cast<uint8_t>(y / 30 * 16), 0x80, 0xFF});
    }
  }
  WritePngRgba(out / "pictures/gallery1.png", 640, 480, rgba);
  // Busy pixels, mostly literals.
  Indexed(out / "pictures/gallery2.png", 640, 480, RampPalette(3),
          [](int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) & 0xBF; });
  // Runs of values from C0h up, which only runs can hold.
  Indexed(out / "pictures/gallery3.png", 640, 480, RampPalette(5),
          [](int x, int y) { return 0xC0 + (x / 10 + y / 10) % 64; });
  // Both terms run from 0 to 9, so the blocks use indices 0 to 15 only.
  Indexed(out / "pictures/title.png", 640, 480, RampPalette(1),
          [](int x, int y) { return (x / 64) ^ (y / 48); });
  Indexed(out / "pictures/splash.png", 640, 480, RampPalette(2), [](int x, int y) { return (x + y) / 5; });
  Indexed(out / "pictures/info.png", 640, 480, RampPalette(7), [](int x, int) { return x / 3; });
  Indexed(out / "pictures/musicmenu.png", 640, 480, RampPalette(9), [](int, int y) { return y / 2; });
  Indexed(out / "pictures/exit.png", 640, 480, RampPalette(11),
          [](int x, int y) { return (x / 20 + y / 20) % 2 ? 255 : 0; });
  // The largest sum is 127 + 95 = 222, so the remainder never wraps.
  Indexed(out / "pictures/background.png", 640, 480, menu,
          [](int x, int y) { return (x / 5 + y / 5) % 256; });

  Indexed(out / "inline/emblem.png", 24, 12, menu,
          [](int x, int y) { return x == 0 || y == 0 || x == 23 || y == 11 ? 0 : 0x40 + (x + y) % 16; });
  // Exact menu colours with a transparent frame, as RGBA.
  std::vector<uint8_t> mark;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool clear = x < 2 || y < 2;
      // Visible pixels take entries 24h to 32h; the clear ones carry the colour of entry 0 with
      // alpha 0.
      const size_t index = clear ? 0 : static_cast<size_t>(0x20 + x + y);
      mark.insert(mark.end(), {menu[index * 3], menu[index * 3 + 1], menu[index * 3 + 2],
                               static_cast<uint8_t>(clear ? 0 : 0xFF)});
    }
  }
  WritePngRgba(out / "inline/mark.png", 10, 10, mark);

  // 14 bands of 50 rows, each with 16 indices of its own, up to 13 * 16 + 15 = 223.
  Indexed(out / "images/buttons.png", 76, 700, menu,
          [](int x, int y) { return (y / 50) * 16 + (x + y) % 16; });
  Indexed(out / "images/arrow.png", 16, 16, menu, [](int x, int y) { return x <= y ? 0x47 + (x % 8) : 0; });
  Indexed(out / "images/disk.png", 16, 16, menu,
          [](int x, int y) { return x == 15 && y == 0 ? 0 : 16 + (x + y) % 16; });

  WriteBytes(out / "music/FIX1.MOD", Module(true, "fixture one"));
  WriteBytes(out / "music/FIX2.MOD", Module(false, "fixture two"));
  std::vector<uint8_t> data;
  // The low byte of i * 37 alone would repeat after 256 bytes; adding i / 256 shifts each further
  // round by one.
  for (int i = 0; i < 1000; ++i) data.push_back(static_cast<uint8_t>(i * 37 + i / 256));
  WriteBytes(out / "files/adat.bin", data);
  std::vector<uint8_t> font(4096);
  // The multiplication binds before the xor. Byte 18 is byte 2 of group 1, so it gets 1 ^ 22h =
  // 23h.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>((i / 16) ^ (i % 16) * 17);
  WriteBytes(out / "font.bin", font);
  return 0;
}
