/*
 * Checks the writer and reader of the background ILBM against a layout spelled out by hand. One
 * test writes a synthetic 640 x 480 picture, compares the header, palette and pixels at their
 * fixed offsets and reads the file back; the other expects exceptions for a wrong height, a
 * changed header and a cut file.
 */
#include <gtest/gtest.h>

#include "vkissue/lib/ilbm.h"

namespace vk::issue {
namespace {

// Row y starts at index 7 * y and climbs by 6 along its width, cut to 8 bits: row 37 starts at 259
// - 256 = 3.
IndexedPicture Background() {
  IndexedPicture picture;
  picture.width = 640;
  picture.height = 480;
  for (int i = 0; i < 640 * 480; ++i) picture.pixels.push_back(static_cast<uint8_t>(i * 7 / 640));
  picture.palette = MenuPalette8();
  return picture;
}

TEST(Ilbm, HeaderBytesAreTheProgramsLayout) {
  const IndexedPicture picture = Background();
  const std::vector<uint8_t> file = WriteBackgroundIlbm(picture);
  ASSERT_EQ(file.size(), 308'024u);
  const std::vector<uint8_t> front = {
      'F',  'O',  'R',  'M',  0x00, 0x04, 0xB3, 0x30,  // 308,016
      'I',  'L',  'B',  'M',  'B',  'M',  'H',  'D',
      0x00, 0x00, 0x00, 0x14, 0x02, 0x80, 0x01, 0xE0,  // 640 x 480
      0x00, 0x00, 0x00, 0x00,                          // x, y
      0x08, 0x00, 0x00, 0x00,                          // 8 planes, no masking, no compression, pad
      0x00, 0x00,                                      // transparent colour 0
      0x01, 0x01,                                      // aspect 1:1
      0x02, 0x80, 0x01, 0xE0,                          // page 640 x 480
      'C',  'M',  'A',  'P',  0x00, 0x00, 0x03, 0x00,
  };
  EXPECT_TRUE(std::equal(front.begin(), front.end(), file.begin()));
  EXPECT_TRUE(std::equal(picture.palette.begin(), picture.palette.end(), file.begin() + 48));
  // The red byte of palette entry 15, at offset 93.
  EXPECT_EQ(file[48 + 3 * 15], 0xFF);                                              // 3Fh widened
  const std::vector<uint8_t> body = {'B', 'O', 'D', 'Y', 0x00, 0x04, 0xB0, 0x00};  // 307,200
  EXPECT_TRUE(std::equal(body.begin(), body.end(), file.begin() + 816));
  EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), file.begin() + 824));
  EXPECT_EQ(ReadBackgroundIlbm(file), picture);
}

TEST(Ilbm, RefusesOtherSizesAndLayouts) {
  IndexedPicture small = Background();
  small.height = 479;
  // Cut along with the height, so that the picture agrees with itself and only its size is wrong.
  small.pixels.resize(640 * 479);
  EXPECT_THROW(WriteBackgroundIlbm(small), std::runtime_error);
  std::vector<uint8_t> file = WriteBackgroundIlbm(Background());
  // The high byte of the width in the BMHD: 0280h, or 640, becomes 0380h, or 896.
  file[20] = 0x03;
  EXPECT_THROW(ReadBackgroundIlbm(file), std::runtime_error);
  file.pop_back();
  EXPECT_THROW(ReadBackgroundIlbm(file), std::runtime_error);
}

}  // namespace
}  // namespace vk::issue
