// The pictures as the issue tool receives them: the sizes the program
// draws them at, the menu palette wherever the program supplies the colours,
// and the font's binding pieces.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/png_io.h"
#include "data/menu_palette.h"
#include "support/file_bytes.h"

namespace {

using vk::test::ReadBytes;

const std::filesystem::path kArt = VK_DEMO_ART_DIR;

// kOwn pictures may bring any palette of up to 256 colours; kMenu ones must carry the menu palette
// in full.
enum class Colours { kOwn, kMenu };

struct Picture {
  const char* path;
  int width;
  int height;
  Colours colours;
};

// Drives two tests: the one on size and colours, and the one that paints everything again and
// compares the files.
constexpr Picture kPictures[] = {
    {"pictures/splash.png", 640, 480, Colours::kOwn},
    {"pictures/title.png", 640, 480, Colours::kOwn},
    {"pictures/info.png", 640, 480, Colours::kOwn},
    {"pictures/musicmenu.png", 640, 480, Colours::kOwn},
    {"pictures/exit.png", 640, 480, Colours::kOwn},
    {"pictures/gallery1.png", 640, 480, Colours::kOwn},
    {"pictures/gallery2.png", 640, 480, Colours::kOwn},
    {"pictures/gallery3.png", 640, 480, Colours::kOwn},
    {"pictures/gallery4.png", 640, 480, Colours::kOwn},
    {"pictures/gallery5.png", 640, 480, Colours::kOwn},
    {"pictures/gallery6.png", 640, 480, Colours::kOwn},
    {"pictures/gallery7.png", 640, 480, Colours::kOwn},
    {"pictures/background.png", 640, 480, Colours::kMenu},
    {"images/buttons.png", 76, 700, Colours::kMenu},
    {"images/arrow.png", 16, 16, Colours::kMenu},
    {"images/disk.png", 16, 16, Colours::kMenu},
    {"inline/inline00.png", 149, 78, Colours::kMenu},
    {"inline/inline01.png", 295, 107, Colours::kMenu},
    {"inline/inline02.png", 140, 85, Colours::kMenu},
    {"inline/inline03.png", 286, 158, Colours::kMenu},
    {"inline/inline04.png", 279, 92, Colours::kMenu},
    {"inline/inline05.png", 232, 104, Colours::kMenu},
    {"inline/inline06.png", 168, 63, Colours::kMenu},
    {"inline/inline07.png", 303, 78, Colours::kMenu},
    {"inline/inline08.png", 280, 95, Colours::kMenu},
    {"inline/inline09.png", 225, 142, Colours::kMenu},
    {"inline/inline10.png", 132, 25, Colours::kMenu},
    {"inline/inline11.png", 276, 141, Colours::kMenu},
    {"inline/inline12.png", 146, 96, Colours::kMenu},
    {"inline/inline13.png", 280, 95, Colours::kMenu},
    {"inline/inline14.png", 253, 87, Colours::kMenu},
};

class DemoPicture : public testing::TestWithParam<Picture> {};

TEST_P(DemoPicture, IsIndexedAtItsSizeInItsColours) {
  const Picture& p = GetParam();
  const vk::tools::Image image = vk::tools::ReadPng(kArt / p.path);
  EXPECT_TRUE(image.indexed);
  EXPECT_EQ(image.width, p.width);
  EXPECT_EQ(image.height, p.height);
  ASSERT_LE(image.palette.size(), 768u);
  if (p.colours == Colours::kMenu) {
    // The program shows these in the menu palette, 6 bits a component.
    ASSERT_EQ(image.palette.size(), 768u);
    // The shift brings 8-bit components down to 6, so 252 to 255 all match a palette value of 63.
    // The two low bits are free to differ.
    for (size_t i = 0; i < 768; ++i)
      ASSERT_EQ(image.palette[i] >> 2, vk::data::kMenuPalette[i]) << "component " << i;
  }
  // Something drawn, not a blank.
  EXPECT_GT(std::set<uint8_t>(image.pixels.begin(), image.pixels.end()).size(), 3u);
}

// gtest needs names that are unique and made of letters, digits or underscores.
// pictures/splash.png becomes splash; as the folder is dropped, two pictures in different folders
// can't share a file name.
std::string PictureName(const testing::TestParamInfo<Picture>& param) {
  return std::filesystem::path(param.param.path).stem().string();
}

INSTANTIATE_TEST_SUITE_P(Art, DemoPicture, testing::ValuesIn(kPictures), PictureName);

TEST(DemoPicture, BackgroundHoldsTheButtonRowUp) {
  // The article viewer redraws the background and draws no buttons.
  const vk::tools::Image background = vk::tools::ReadPng(kArt / "pictures/background.png");
  const vk::tools::Image buttons = vk::tools::ReadPng(kArt / "images/buttons.png");
  // Left edges of the seven buttons, 85 pixels apart; the last button ends at 613, within the
  // 640-pixel row.
  constexpr int kLefts[] = {27, 112, 197, 282, 367, 452, 537};
  for (int k = 0; k < 7; ++k) {
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 76; ++x) {
        // Both pictures hold one byte per pixel, row after row. The sheet gives each button 100
        // rows, of which the first 50 are compared with background rows 425 to 474. For button 2,
        // the top left corner compares background pixel 425 * 640 + 197 = 272,197 with sheet pixel
        // 200 * 76 = 15,200. The widths 640 and 76 are fixed here, so a change of size in the
        // table has to be made here too.
        ASSERT_EQ(background.pixels[(425 + y) * 640 + kLefts[k] + x], buttons.pixels[(100 * k + y) * 76 + x])
            << "button " << k << " at " << x << "," << y;
      }
    }
  }
}

TEST(DemoPicture, MusicMenuKeepsThePointersColours) {
  // The pointer moves over this picture while its own palette is in the DAC.
  const vk::tools::Image image = vk::tools::ReadPng(kArt / "pictures/musicmenu.png");
  ASSERT_EQ(image.palette.size(), 768u);
  // Entries 71 to 78, the same ones the arrow is drawn in, which are components 213 to 236. The
  // other entries may be the picture's own.
  for (size_t i = 71 * 3; i < 79 * 3; ++i) EXPECT_EQ(image.palette[i] >> 2, vk::data::kMenuPalette[i]) << i;
}

std::set<uint8_t> IndicesOf(const char* path) {
  const vk::tools::Image image = vk::tools::ReadPng(kArt / path);
  return {image.pixels.begin(), image.pixels.end()};
}

TEST(DemoPointer, ArrowIsDrawnInTheYellowsAroundClearPixels) {
  const std::set<uint8_t> used = IndicesOf("images/arrow.png");
  // Index 0 is the clear one, so at least one pixel of the arrow's square has to let the picture
  // behind it show.
  EXPECT_TRUE(used.count(0));
  for (uint8_t index : used) {
    EXPECT_TRUE(index == 0 || (index >= 71 && index <= 78)) << int{index};
  }
  const vk::tools::Image arrow = vk::tools::ReadPng(kArt / "images/arrow.png");
  EXPECT_NE(arrow.pixels[0], 0) << "the tip is the hot spot";
}

TEST(DemoPointer, DiskFillsTheSquareInTheGreysButForOnePixel) {
  const vk::tools::Image disk = vk::tools::ReadPng(kArt / "images/disk.png");
  int clear = 0;
  for (uint8_t index : disk.pixels) {
    if (index == 0) {
      ++clear;
    } else {
      EXPECT_TRUE(index >= 16 && index <= 31) << int{index};
    }
  }
  // Exactly one of the 256 pixels stays clear; a completely filled square fails just as one with
  // two holes does.
  EXPECT_EQ(clear, 1);
}

// A glyph is 16 consecutive bytes, so code 0xE5 starts at byte 3,664. Nothing here checks the
// range: callers first make sure that the font has 4,096 bytes, which covers codes 0 to 255.
std::array<uint8_t, 16> Glyph(const std::vector<uint8_t>& font, int code) {
  std::array<uint8_t, 16> rows{};
  std::copy_n(font.begin() + code * 16, 16, rows.begin());
  return rows;
}

TEST(DemoFont, HoldsTheLogosFramePiecesExactly) {
  const std::vector<uint8_t> font = ReadBytes(kArt / "font.bin");
  ASSERT_EQ(font.size(), 4096u);
  const std::array<std::array<uint8_t, 16>, 6> kPieces = {{
      {0x10, 0x10, 0x10, 0x54, 0x10, 0x10, 0x54, 0x10, 0x10, 0x54, 0x10, 0x10, 0x54, 0x10, 0x10, 0x10},
      {0x00, 0x00, 0x00, 0x00, 0x55, 0x00, 0xFF, 0x00, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x00, 0x00, 0x00, 0x00, 0x54, 0x00, 0xF4, 0x10, 0x54, 0x10, 0x10, 0x54, 0x10, 0x10, 0x54, 0x10},
      {0x10, 0x54, 0x10, 0x10, 0x54, 0x10, 0xF4, 0x00, 0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x10, 0x54, 0x10, 0x10, 0x55, 0x10, 0x5F, 0x00, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x00, 0x00, 0x00, 0x00, 0x55, 0x00, 0x5F, 0x10, 0x55, 0x10, 0x10, 0x54, 0x10, 0x10, 0x54, 0x10},
  }};
  // Piece k stands at code 0xE5 + k, so the table's order is the font's order from 0xE5 to 0xEA.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Glyph(font, 0xE5 + k), kPieces[k]) << "code " << std::hex << 0xE5 + k;
}

TEST(DemoFont, DrawsEveryLetterAndPieceOfTheCharacterSet) {
  const std::vector<uint8_t> font = ReadBytes(kArt / "font.bin");
  ASSERT_EQ(font.size(), 4096u);
  const std::array<uint8_t, 16> blank{};
  std::vector<int> drawn = {0x8D, 0x8F, 0x93, 0x95, 0x96, 0x97, 0x9D, 0xA4, 0x80, 0xE0};
  for (int code = 0xE2; code <= 0xF8; ++code) drawn.push_back(code);
  for (int code = 'A'; code <= 'Z'; ++code) drawn.push_back(code);
  std::set<std::array<uint8_t, 16>> seen;
  for (int code : drawn) {
    EXPECT_NE(Glyph(font, code), blank) << "code " << std::hex << code;
    // The insertion fails when an identical glyph is already in the set, so no two of these 59
    // codes may look alike. Listing a code twice would fail as well.
    EXPECT_TRUE(seen.insert(Glyph(font, code)).second) << "code " << std::hex << code << " repeats another";
  }
  EXPECT_EQ(Glyph(font, ' '), blank);
}

TEST(DemoArt, PaintsTheSameFilesOnEveryRun) {
  // Of this process alone: other checkouts run this test at the same time.
  const std::filesystem::path again =
      std::filesystem::path(testing::TempDir()) / ("vkartgen-again-" + std::to_string(getpid()));
  std::filesystem::remove_all(again);
  // Draws with the font from the art folder but writes elsewhere, so that the files compared below
  // are not the ones just painted over.
  const std::string command = std::string("\"") + VK_ARTGEN + "\" --font \"" + (kArt / "font.bin").string() +
                              "\" --out \"" + again.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Compares whole files, not just pixels, so a generator that stored the time or drew at random
  // would fail.
  for (const Picture& p : kPictures) EXPECT_EQ(ReadBytes(again / p.path), ReadBytes(kArt / p.path)) << p.path;
  std::filesystem::remove_all(again);
}

}  // namespace
