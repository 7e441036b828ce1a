#include <algorithm>
#include <array>
#include <cmath>

#include "buttons.h"
#include "menu_colours.h"
#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"
#include "typography.h"

namespace vk::art {

namespace {

// Where the menu draws: the header line's row, the title rows, the button row.
constexpr int kBannerBottom = 76;
constexpr int kTitlesTop = 96;
constexpr int kTitlesBottom = 416;
constexpr int kBarTop = 420;
constexpr int kButtonTop = 425;
constexpr std::array<int, kButtonCount> kButtonLefts = {27, 112, 197, 282, 367, 452, 537};

// Dark enough under the titles (4Ah), headings (0Ch) and text (7Ch) to keep
// them readable everywhere; the texture stays faint.
Rgb Ground(int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float veins = FractalNoise(fx / 90, fy / 90, 5, 0.55f, 21);
  const float marble = 0.5f + 0.5f * std::sin(fx * 0.02f + fy * 0.013f + veins * 7);
  return Mix(Hex(0x020208), Hex(0x0A0A30), 0.35f + 0.5f * marble * marble);
}

void PaintBanner(RgbImage& image, const Font& font) {
  for (int y = 0; y < kBannerBottom; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float wave =
          std::sin(fx * 0.018f + std::sin(fy * 0.09f) * 1.5f) + std::sin(fx * 0.007f - fy * 0.05f);
      const float glow = std::exp(-std::abs(fy - 38) / 30);
      image.At(x, y) =
          Mix(Hex(0x06041A), Mix(Hex(0x301070), Hex(0x104080), 0.5f + 0.25f * wave), glow * 0.8f);
    }
  }
  for (int x = 0; x < kScreenWidth; ++x) {
    image.At(x, kBannerBottom) = Hex(0xC89020);
    image.At(x, kBannerBottom + 1) = Hex(0x604010);
  }
  Lettering logo;
  logo.text = {2.5f, 2.5f, GlyphEdges::kSmooth, 0.5f};
  logo.fill = [](float, float v) { return Chrome(v); };
  logo.outlineWidth = 2;
  logo.outline = Hex(0x04020C);
  logo.shadowX = 3;
  logo.shadowY = 4;
  logo.shadowBlur = 4;
  logo.shadowOpacity = 0.8f;
  const std::string_view name = "VELKOR DISK NEWS#04";
  DrawLettering(image, font, name, CentredAt(name, logo.text, 320), 17, logo);
}

// One sunken panel for each title column.
void PaintPanels(RgbImage& image) {
  for (const float left : {20.0f, 340.0f}) {
    Mask panel(kScreenWidth, kScreenHeight);
    FillBox(panel, {left, kTitlesTop - 6.0f}, {left + 280, kTitlesBottom + 2.0f}, 6);
    Mask rim = Without(Grown(panel, 1), panel);
    Paint(image, panel, 0, 0, Hex(0x000000), 0.35f);
    Paint(image, rim, 0, 0, Hex(0x2C3480), 0.8f);
  }
}

void PaintButtonBar(RgbImage& image) {
  for (int y = kBarTop; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const float v = static_cast<float>(y - kBarTop) / (kScreenHeight - kBarTop);
      Rgb metal = Mix(Hex(0x484C60), Hex(0x181A24), v);
      if (y == kBarTop) metal = Hex(0xC89020);
      if (y == kBarTop + 1) metal = Hex(0x604010);
      image.At(x, y) = metal;
    }
  }
  // Rivets between the buttons, which start at x 27 and stand 85 apart.
  Mask rivets(kScreenWidth, kScreenHeight);
  for (int k = 0; k <= 7; ++k) {
    const float x = 27 + 85.0f * static_cast<float>(k) - 5;
    FillCircle(rivets, {x, 436}, 2.2f);
    FillCircle(rivets, {x, 464}, 2.2f);
  }
  Paint(image, rivets, 0, 0, Hex(0xA0A4B8));
}

}  // namespace

IndexedImage PaintBackground(const Font& font) {
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, Ground);
  PaintBanner(image, font);
  PaintPanels(image);
  PaintButtonBar(image);
  IndexedImage background = ToMenuColours(image, nullptr, AllMenuColours(), 0.6f);
  // The article viewer redraws the background and no buttons: they have to
  // be in it, up, exactly as the menu draws them.
  const IndexedImage buttons = PaintButtons(font);
  for (int k = 0; k < kButtonCount; ++k) {
    for (int y = 0; y < kButtonHeight; ++y) {
      const auto row = buttons.cells.begin() + (2 * k * kButtonHeight + y) * kButtonWidth;
      std::copy(row, row + kButtonWidth,
                background.cells.begin() + (kButtonTop + y) * kScreenWidth + kButtonLefts[k]);
    }
  }
  return background;
}

}  // namespace vk::art
