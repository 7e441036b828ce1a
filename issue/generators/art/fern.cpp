#include <cmath>

#include "chaos_game.h"
#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "shapes.h"
#include "typography.h"

namespace vk::art {

namespace {

// The classic fern's four maps: stem, the frond's climb, the left and the
// right leaflets. `lean` turns the whole frond.
std::vector<IfsMap> FernMaps(float lean) {
  // Each row holds the affine coefficients, the blend, the weight and the hue. The turn below
  // changes only the coefficients, which is enough because every map uses the plain blend; a
  // sinusoidal share would not turn with them.
  std::vector<IfsMap> maps = {
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.16f, 0.0f}, {1, 0, 0, 0}, 0.01f, 0.0f},
      {{0.85f, 0.04f, 0.0f, -0.04f, 0.85f, 1.6f}, {1, 0, 0, 0}, 0.85f, 1.0f},
      {{0.2f, -0.26f, 0.0f, 0.23f, 0.22f, 1.6f}, {1, 0, 0, 0}, 0.07f, 0.35f},
      {{-0.15f, 0.28f, 0.0f, 0.26f, 0.24f, 0.44f}, {1, 0, 0, 0}, 0.07f, 0.35f},
  };
  // Turning every map's output (and undoing it on the input) turns the attractor.
  const float c = std::cos(lean), s = std::sin(lean);
  for (IfsMap& m : maps) {
    const auto [a, b, e, d, f, g] =
        std::array<float, 6>{m.affine[0], m.affine[1], m.affine[2], m.affine[3], m.affine[4], m.affine[5]};
    // M' = R M R^-1, t' = R t
    const float m00 = c * a - s * d, m01 = c * b - s * f, m10 = s * a + c * d, m11 = s * b + c * f;
    // For a quarter turn, c = 0 and s = 1, the stem's 0.16 moves from y to x, and a shift of 1.6
    // up becomes 1.6 to the left.
    m.affine = {m00 * c - m01 * s, m00 * s + m01 * c, c * e - s * g,
                m10 * c - m11 * s, m10 * s + m11 * c, s * e + c * g};
  }
  return maps;
}

}  // namespace

PalettedImage PaintFern(const Font& font) {
  static const Gradient green{
      {0.0f, Hex(0x604010)}, {0.35f, Hex(0x40B040)}, {0.75f, Hex(0x90F070)}, {1.0f, Hex(0xF0FFB0)}};
  static const Gradient shade{{0.0f, Hex(0x203010)}, {0.5f, Hex(0x206048)}, {1.0f, Hex(0x3C9C80)}};
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [](int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float light = std::exp(-std::hypot(fx - 420, fy - 120) / 300);
    return Mix(Hex(0x020A06), Hex(0x123424), light);
  });
  // Out-of-focus light drifting behind the leaves.
  Random random(61);
  Mask bokeh(kScreenWidth, kScreenHeight);
  for (int i = 0; i < 26; ++i) {
    // Drawn one statement at a time: the order of a call's arguments is the compiler's choice.
    const float radius = random.Between(8, 30);
    const Vec2 centre{random.Between(0, 640), random.Between(0, 480)};
    FillCircle(bokeh, centre, radius);
  }
  Paint(image, Blurred(bokeh, 3), 0, 0, Hex(0x50A070), 0.12f);

  const auto add = [&](const RgbImage& light, float strength) {
    for (size_t i = 0; i < image.cells.size(); ++i)
      image.cells[i] = image.cells[i] + light.cells[i] * strength;
  };
  ChaosView back;
  back.centreX = 2.6f;
  back.centreY = 4.6f;
  back.pixelsPerUnit = 40;
  back.flipY = true;
  back.iterations = 2'000'000;
  back.glow = 0.3f;
  add(RenderChaosGame(FernMaps(0.5f), shade, back, 62), 0.45f);
  ChaosView front;
  front.centreX = -0.9f;
  front.centreY = 4.8f;
  front.pixelsPerUnit = 46;
  front.flipY = true;
  front.iterations = 5'000'000;
  add(RenderChaosGame(FernMaps(-0.22f), green, front, 63), 1.0f);
  for (Rgb& p : image.cells) p = Clamped(p);
  return WithCaption(image, font, "PÁFRÁNY");
}

}  // namespace vk::art
