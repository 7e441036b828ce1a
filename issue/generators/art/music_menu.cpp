/*
 * Paints the music menu in layers, each over the last: a noise background, the analyser, the
 * choice panel, the title, a beam of light and the exit button. The lettering of the choices goes
 * on at the end through ScreenText, whose Over call turns the RGB picture into the paletted
 * result. The constants for the choices and the exit band place both the artwork and the text, so
 * moving one moves its decoration with it.
 */
#include <array>
#include <cmath>

#include "buttons.h"
#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "shapes.h"
#include "typography.h"

namespace vk::art {

namespace {

// Where the music menu answers clicks: the choices on text lines 15 to 17 of
// the left title column, and the exit band.
constexpr int kChoicesLeft = 8;
constexpr int kChoicesRight = 320;
constexpr int kFirstChoiceY = 240;
constexpr int kChoiceHeight = 16;
constexpr int kExitLeft = 370;
constexpr int kExitTop = 414;

constexpr std::array<std::string_view, 3> kChoices = {"Csend: a zene kikapcsolva", "1. modul: VELKORM1.MOD",
                                                      "2. modul: VELKORM2.MOD"};

// A spectrum analyser frozen mid-song, with its peaks and its reflection.
void PaintAnalyser(RgbImage& image) {
  static const Gradient level{{0.0f, Hex(0x20E040)}, {0.6f, Hex(0xF0F020)}, {1.0f, Hex(0xFF3020)}};
  constexpr int kBars = 12, kLeft = 458, kBase = 330, kTallest = 220;
  Mask bars(kScreenWidth, kScreenHeight), peaks(kScreenWidth, kScreenHeight);
  Mask mirror(kScreenWidth, kScreenHeight);
  for (int k = 0; k < kBars; ++k) {
    const float t = static_cast<float>(k) / kBars;
    // The factor stays between 0.35 and 0.95, so a bar is at least 77 and less than 209 pixels
    // tall. The first one, at t = 0, gets about 0.58 * 220 = 128.
    const float height = kTallest * (0.35f + 0.6f * std::abs(std::sin(t * 7.3f + 0.4f)) * (1.0f - t * 0.45f));
    const float x = kLeft + 14.0f * static_cast<float>(k);
    // Segments are 5 pixels high at a pitch of 7, which leaves gaps of 2 pixels.
    for (float y = kBase; y > kBase - height; y -= 7) FillBox(bars, {x, y - 5}, {x + 11, y});
    FillBox(peaks, {x, kBase - height - 16}, {x + 11, kBase - height - 13});
    for (float y = kBase + 3; y < kBase + 3 + height * 0.3f; y += 7) FillBox(mirror, {x, y}, {x + 11, y + 5});
  }
  // Colour follows the height above the base, not the bar: y = 330 gives level 0 and y = 110 gives
  // level 1, so only tall bars reach the upper colours.
  const auto ink = [&](int, int y) { return level(static_cast<float>(kBase - y) / kTallest); };
  // The glow goes on first so that the sharp segments cover it.
  Paint(image, Blurred(bars, 10), 0, 0, Hex(0x40FF60), 0.25f);
  PaintWith(image, bars, 0, 0, ink);
  Paint(image, peaks, 0, 0, Hex(0xFFFFFF));
  PaintWith(image, mirror, 0, 0,
            [&](int, int y) { return level(static_cast<float>(y - kBase) / kTallest) * 0.35f; });
}

void PaintChoicePanel(RgbImage& image) {
  Mask panel(kScreenWidth, kScreenHeight);
  FillBox(panel, {kChoicesLeft + 0.5f, kFirstChoiceY - 10.0f}, {kChoicesRight - 0.5f, kFirstChoiceY + 58.0f},
          8);
  Paint(image, Blurred(Grown(panel, 4), 8), 4, 6, Hex(0x000000), 0.7f);
  PaintWith(image, panel, 0, 0, [](int, int y) {
    // The panel runs from y = 230 to 298, so the blend goes from 0 to 1 over its 68 pixels.
    return Mix(Hex(0x1C1448), Hex(0x0A0820), static_cast<float>(y - kFirstChoiceY + 10) / 68);
  });
  // Taking the panel away from its grown copy leaves a ring about 2 pixels wide outside its edge.
  const Mask rim = Without(Grown(panel, 2), panel);
  Paint(image, rim, 0, 0, Hex(0xC89020));
  // Thin rules between the three lines.
  for (int k = 1; k < 3; ++k) {
    // Gives y = 256 and 272, the tops of the second and third text lines.
    const int y = kFirstChoiceY + k * kChoiceHeight;
    for (int x = kChoicesLeft + 12; x < kChoicesRight - 12; ++x)
      image.At(x, y) = Mix(image.At(x, y), Hex(0x5040A0), 0.6f);
  }
}

}  // namespace

PalettedImage PaintMusicMenu(const Font& font) {
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [](int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float swirl = FractalNoise(fx / 160, fy / 160, 4, 0.5f, 77);
    // Squaring the noise keeps most of the field dark, and the last factor dims it to about half
    // at the bottom row.
    return Mix(Hex(0x060414), Hex(0x241050), swirl * swirl) * (1.0f - fy / 960);
  });
  PaintAnalyser(image);
  PaintChoicePanel(image);

  Lettering title;
  title.text = {4.5f, 4, GlyphEdges::kSmooth, 0.5f};
  title.fill = [](float, float v) { return Chrome(v); };
  title.outlineWidth = 3;
  title.outline = Hex(0x04020C);
  title.shadowX = 5;
  title.shadowY = 6;
  title.shadowBlur = 6;
  title.shadowOpacity = 0.8f;
  DrawLettering(image, font, "ZENE", CentredAt("ZENE", title.text, 164), 70, title);

  // The whole band above the exit button answers a click: a beam of light marks it.
  for (int y = 0; y < kExitTop; ++y) {
    for (int x = kExitLeft; x < kExitLeft + kButtonWidth; ++x) {
      const float across =
          std::abs(static_cast<float>(x - kExitLeft) - kButtonWidth / 2.0f) / (kButtonWidth / 2.0f);
      // Brightest in the middle of the band and just above the button, fading to nothing at the
      // sides and the top. The light is added, so the background still shows through.
      const float strength = (1 - across * across) * static_cast<float>(y) / kExitTop;
      image.At(x, y) = image.At(x, y) + Hex(0x302060) * strength;
    }
  }
  const RgbImage exit = PaintButtonFace(ButtonFace::kBack, false, font);
  for (int y = 0; y < kButtonHeight; ++y) {
    for (int x = 0; x < kButtonWidth; ++x) image.At(kExitLeft + x, kExitTop + y) = exit.At(x, y);
  }

  ScreenText text(font);
  // (8 + 320) / 2 = 164, the same centre the title uses.
  const int centre = (kChoicesLeft + kChoicesRight) / 2;
  text.Write("Válassz!", ScreenText::CentredAt("Válassz!", centre), 180, Hex(0xFFE060));
  for (size_t k = 0; k < kChoices.size(); ++k) {
    text.Write(kChoices[k], ScreenText::CentredAt(kChoices[k], centre),
               kFirstChoiceY + static_cast<int>(k) * kChoiceHeight, k == 0 ? Hex(0xFF9090) : Hex(0x90F0FF));
  }
  text.Write("vissza", ScreenText::CentredAt("vissza", kExitLeft + kButtonWidth / 2), kExitTop - 18,
             Hex(0xE0E8FF));
  // The pointer's yellows, as on the menu screen.
  return text.Over(image, {71, 8});
}

}  // namespace vk::art
