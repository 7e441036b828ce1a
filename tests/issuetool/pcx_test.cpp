/*
 * Checks the PCX writer against two independent readers, ImageMagick and ReadPcx, and then the
 * reduction of colours to a palette. Synthetic pictures from Picture are encoded by WritePcx, and
 * both readers must give back the same pixels and palette, since a writer and reader that shared a
 * mistake would agree with each other. Further tests cover the options that stretch a file to a
 * wanted length, damaged input, and the colour error that the quantiser may make.
 */
#include <gtest/gtest.h>

#include "test_files.h"
#include "vkissue/lib/bytes.h"
#include "vkissue/lib/pcx_reader.h"
#include "vkissue/lib/pcx_writer.h"
#include "vkissue/lib/quantiser.h"

namespace vk::issue {
namespace {

// Calls `pixel` for each place, row by row, and keeps the low 8 bits of the result, so a formula
// may run past 255.
template <typename Pixel>
IndexedPicture Picture(int width, int height, Pixel pixel) {
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(static_cast<uint8_t>(pixel(x, y)));
  }
  // 256 different colours, so every index shows as its own colour.
  for (int i = 0; i < 256; ++i) {
    picture.palette[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(i);
    picture.palette[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(i * 3);
    picture.palette[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(255 - i);
  }
  return picture;
}

// Runs of every value (C0h and up included), literals, runs longer than 63.
IndexedPicture Mixed() {
  return Picture(640, 480,
                 [](int x, int y) { return y % 3 == 0 ? (x / 70 + y) * 37 : (x * y + x / 5) % 256; });
}

void ExpectImageMagickReads(const std::vector<uint8_t>& pcx, const IndexedPicture& picture) {
  const test::TempFolder folder;
  const auto file = folder.path() / "picture.pcx";
  test::WriteBytes(file, pcx);
  const std::vector<uint8_t> rgb = test::ImageMagickRgb(file, picture.width, picture.height);
  // The whole colour map is compared, because the pixels would not reveal a wrong entry that none
  // of them uses.
  EXPECT_TRUE(test::ImageMagickColormap(file) ==
              std::vector<uint8_t>(picture.palette.begin(), picture.palette.end()));
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const size_t index = picture.pixels[i];
    for (size_t c = 0; c < 3; ++c) {
      // Stops at the first wrong pixel instead of reporting thousands. It leaves only this helper;
      // the calling test goes on.
      ASSERT_EQ(rgb[i * 3 + c], picture.palette[index * 3 + c]) << "pixel " << i << " channel " << c;
    }
  }
}

TEST(Pcx, ImageMagickAndOurReaderSeeTheSamePixelsAndPalette) {
  const IndexedPicture picture = Mixed();
  const std::vector<uint8_t> pcx = WritePcx(picture);
  // Version 5, run-length coded, 8 bits, one plane, 640 bytes per line, the
  // palette behind marker 12; resolution 640 x 480 (200 would ask for 320 x 200).
  EXPECT_EQ(pcx[0], 0x0A);
  EXPECT_EQ(pcx[1], 5);
  EXPECT_EQ(pcx[2], 1);
  EXPECT_EQ(pcx[3], 8);
  EXPECT_EQ(GetU16(std::span(pcx).subspan(8).first<2>()), 639);
  EXPECT_EQ(GetU16(std::span(pcx).subspan(10).first<2>()), 479);
  EXPECT_EQ(GetU16(std::span(pcx).subspan(14).first<2>()), 480);
  EXPECT_EQ(pcx[65], 1);
  EXPECT_EQ(GetU16(std::span(pcx).subspan(66).first<2>()), 640);
  // The marker and 256 * 3 palette bytes are the last 769 bytes of the file.
  EXPECT_EQ(pcx[pcx.size() - 769], 12);
  ExpectImageMagickReads(pcx, picture);
  EXPECT_EQ(ReadPcx(pcx), picture);
}

// A 13-pixel line is stored as 14 bytes. The reader has to drop the filler again, or the pixels
// after the first line would shift.
TEST(Pcx, OddWidthsArePaddedToEvenLines) {
  const IndexedPicture picture = Picture(13, 5, [](int x, int y) { return x * 20 + y; });
  const std::vector<uint8_t> pcx = WritePcx(picture);
  EXPECT_EQ(GetU16(std::span(pcx).subspan(66).first<2>()), 14);
  ExpectImageMagickReads(pcx, picture);
  EXPECT_EQ(ReadPcx(pcx), picture);
}

TEST(Pcx, LengthOptionsMoveTheLastBlockWithoutChangingAPixel) {
  const IndexedPicture pictures[] = {
      Mixed(),
      // High-value runs but one literal, which alone can make the length's parity.
      Picture(640, 480, [](int x, int y) { return x + y == 0 ? 5 : 0xC0 + (x / 10 + y / 10) % 64; }),
      Picture(640, 480, [](int x, int) { return x / 64; }),  // long low-value runs
  };
  for (const IndexedPicture& picture : pictures) {
    const std::vector<uint8_t> natural = WritePcx(picture);
    // Lengthens the file to the next multiple of 4096: 10,000 bytes would become 12,288. A file
    // already at a multiple stays as it is, hence the bounds below.
    const std::vector<uint8_t> whole = WritePcx(picture, PcxLength::kMultipleOf4096);
    // Leaves 1 to 767 bytes in the last block, fewer than the palette, which therefore straddles a
    // block boundary. From 10,000 bytes, a length of 12,289 to 13,055 would do.
    const std::vector<uint8_t> shortTail = WritePcx(picture, PcxLength::kShortLastBlock);
    EXPECT_EQ(whole.size() % 4096, 0u);
    EXPECT_GT(shortTail.size() % 4096, 0u);
    EXPECT_LT(shortTail.size() % 4096, 768u);
    EXPECT_GE(whole.size(), natural.size());
    EXPECT_LT(whole.size(), natural.size() + 4096);
    EXPECT_EQ(ReadPcx(whole), picture);
    EXPECT_EQ(ReadPcx(shortTail), picture);
    ExpectImageMagickReads(shortTail, picture);
  }
  ExpectImageMagickReads(WritePcx(pictures[0], PcxLength::kMultipleOf4096), pictures[0]);
}

TEST(Pcx, SaysWhenNoLengtheningFits) {
  // Runs of FFh only: every lengthening adds two bytes to an odd length.
  const IndexedPicture white = Picture(640, 480, [](int, int) { return 0xFF; });
  // The 128-byte header, two bytes per run and the final 769 bytes add up to an odd number. FFh
  // cannot be a literal, so the parity is fixed and no multiple of 4096 can be reached.
  EXPECT_EQ(WritePcx(white).size() % 2, 1u);
  EXPECT_THROW(WritePcx(white, PcxLength::kMultipleOf4096), std::runtime_error);
  // The short last block may have an odd length, so steps of two bytes can reach it.
  EXPECT_NO_THROW(WritePcx(white, PcxLength::kShortLastBlock));
}

TEST(Pcx, ReaderRefusesDamage) {
  const std::vector<uint8_t> pcx = WritePcx(Mixed());
  std::vector<uint8_t> noMarker = pcx;
  noMarker[pcx.size() - 769] = 0;
  EXPECT_THROW(ReadPcx(noMarker), std::runtime_error);
  // The header still promises 640 x 480 pixels, but the data ends after 1000 bytes.
  std::vector<uint8_t> cut(pcx.begin(), pcx.begin() + 1000);
  EXPECT_THROW(ReadPcx(cut), std::runtime_error);
  std::vector<uint8_t> version3 = pcx;
  version3[1] = 3;
  EXPECT_THROW(ReadPcx(version3), std::runtime_error);
}

TEST(Quantiser, KeepsUpTo256ColoursExactlyAndReducesMore) {
  std::vector<uint8_t> rgba;
  // Red alone tells 256 colours apart, which is exactly the limit, so nothing may be merged or
  // rounded.
  for (int i = 0; i < 64 * 64; ++i) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i % 256 / 2), 7, 255});
  }
  const IndexedPicture exact = ReduceToPalette(64, 64, rgba);
  for (size_t i = 0; i < exact.pixels.size(); ++i) {
    ASSERT_EQ(exact.palette[exact.pixels[i] * 3u], rgba[i * 4]);
    ASSERT_EQ(exact.palette[exact.pixels[i] * 3u + 1], rgba[i * 4 + 1]);
  }
  rgba.clear();
  // Red and green each take 64 levels in steps of 4, so all 4,096 pixels differ in colour.
  for (int i = 0; i < 64 * 64; ++i) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i % 64 * 4), static_cast<uint8_t>(i / 64 * 4), 0x40, 255});
  }
  const IndexedPicture reduced = ReduceToPalette(64, 64, rgba);
  int worst = 0;
  for (size_t i = 0; i < reduced.pixels.size(); ++i) {
    for (size_t c = 0; c < 3; ++c) {
      // The bytes are promoted to int before the subtraction, so a negative difference reaches abs
      // intact.
      worst = std::max(worst, std::abs(reduced.palette[reduced.pixels[i] * 3u + c] - rgba[i * 4 + c]));
    }
  }
  EXPECT_LE(worst, 16);  // 4,096 colours in 256 boxes of about 16 x 16
}

TEST(Quantiser, NearestMenuColourKeepsIndexZeroForTransparency) {
  // The last argument is the lowest index that may be chosen: from 0 black is entry 0, from 1 that
  // entry is out of reach.
  EXPECT_EQ(NearestMenuColour(0, 0, 0, 0), 0);
  EXPECT_EQ(NearestMenuColour(0, 0, 0, 1), 231);  // the menu palette's other black
  EXPECT_EQ(NearestMenuColour(0xFF, 0xFF, 0xFF, 1), 15);
  EXPECT_EQ(NearestMenuColour(0xB4, 0xAC, 0x00, 1), 0x4A);  // 2Dh 2Bh 00h
}

}  // namespace
}  // namespace vk::issue
