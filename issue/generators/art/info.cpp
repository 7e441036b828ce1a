/*
 * Builds the crew screen in layers, each painted over the one before: a dark gradient, a
 * chaos-game flame added as light, the chrome title with its shadow, a soft dark band, and the
 * small text. The text is gathered in a ScreenText, whose Over call comes last and yields the
 * paletted picture.
 */
#include <array>
#include <cmath>

#include "chaos_game.h"
#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

namespace {

struct Role {
  std::string_view section;
  std::string_view work;
};

constexpr std::array<Role, 7> kCrew = {{
    {"SZERK", "szerkesztés, cikkek, tördelés"},
    {"TECHNIKA", "az olvasóprogram és a formátumok"},
    {"ZENE", "a két modul: VELKORM1 és VELKORM2"},
    {"GRAFIKA", "képek, gombok, egérmutatók"},
    {"ARCHÍVUM", "a szcéna krónikája"},
    {"KÓD", "a lemezújság-készítő"},
    {"CENZOR", "amit nem olvashatsz (sajnos)"},
}};

}  // namespace

PalettedImage PaintCrewInfo(const Font& font) {
  static const Gradient flame{{0.0f, Hex(0x2040FF)},
                              {0.35f, Hex(0x20C0FF)},
                              {0.6f, Hex(0xFFFFFF)},
                              {0.8f, Hex(0xFF9020)},
                              {1.0f, Hex(0xFF2060)}};
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [](int x, int y) {
    // The ramp runs down and slightly to the right. On a 640 x 480 screen the last corner gives
    // (479 + 159) / 640, just under 1.
    return Mix(Hex(0x040210), Hex(0x101030), static_cast<float>(y + x / 4) / 640);
  });
  ChaosView view;
  view.centreX = -0.4f;
  view.centreY = 0.1f;
  view.pixelsPerUnit = 150;
  view.iterations = 3'000'000;
  view.glow = 0.8f;
  const RgbImage light = RenderChaosGame(RandomFlameMaps(2), flame, view, 5);
  // The flame is added at 55 percent, not blended, so the gradient stays visible under it; the
  // clamp is needed because the sums can pass 1.
  for (size_t i = 0; i < image.cells.size(); ++i)
    image.cells[i] = Clamped(image.cells[i] + light.cells[i] * 0.55f);

  Lettering title;
  title.text = {6, 5, GlyphEdges::kSmooth, 0.5f};
  title.fill = [](float, float v) { return Chrome(v); };
  title.outlineWidth = 3;
  title.outline = Hex(0x04020C);
  title.shadowX = 6;
  title.shadowY = 8;
  title.shadowBlur = 8;
  title.shadowOpacity = 0.8f;
  DrawLettering(image, font, "A STÁB", CentredAt("A STÁB", title.text, 320), 20, title);

  // A dark band under the list keeps the small text readable over the light.
  Mask band(kScreenWidth, kScreenHeight);
  for (int y = 168; y < 400; ++y) {
    for (int x = 40; x < 600; ++x) band.At(x, y) = 1;
  }
  Paint(image, Blurred(band, 12), 0, 0, Hex(0x000000), 0.6f);

  ScreenText text(font);
  const std::string_view issue = "VELKOR DISK NEWS#04";
  text.Write(issue, ScreenText::CentredAt(issue, 320), 120, Hex(0xFFE060));
  // Rows start 30 pixels apart, from 184 to 364, and the seventh ends at 380. An eighth would end
  // at 410, below the band's edge at 400.
  for (size_t k = 0; k < kCrew.size(); ++k) {
    const int y = 184 + 30 * static_cast<int>(k);
    text.Write(kCrew[k].section, 96, y, Hex(0xFF8080));
    text.Write(kCrew[k].work, 232, y, Hex(0xE0E8FF));
  }
  const std::string_view prompt = "Kattints, és visszatérsz a menübe.";
  text.Write(prompt, ScreenText::CentredAt(prompt, 320), 440, Hex(0x90A8E0));
  return text.Over(image);
}

}  // namespace vk::art
