/*
 * Draws the menu's push buttons, raised and pressed, from shapes and letters alone. A face is
 * built in true colour from a metal plate, a symbol mask and that mask's shadow and outline, and
 * only the strip of the row's faces is turned into menu colours. Pressing moves the symbol one
 * pixel right and down, darkens its ink and reverses the plate's light. The strip's order is a
 * contract with the background painter, which copies the raised faces out of it by position.
 */
#include "buttons.h"

#include <algorithm>
#include <array>

#include "menu_colours.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace vk::art {

namespace {

constexpr float kW = kButtonWidth;
constexpr float kH = kButtonHeight;

// Raised metal: a lit top left edge, a shaded bottom right one; pressed, the
// light comes from the other side and the face sinks.
void PaintPlate(RgbImage& image, bool down) {
  FillImage(image, [down](int x, int y) {
    // 0 on the top row and 1 on the last, so the face's gradient spans the whole height.
    const float v = static_cast<float>(y) / (kH - 1);
    Rgb face = down ? Mix(Hex(0x5A5E6E), Hex(0x3A3C48), v) : Mix(Hex(0xB4B8C8), Hex(0x6A6E80), v);
    // Brushed: faint horizontal streaks.
    face = face * (0.97f + 0.03f * static_cast<float>((x * 7 + y * 13) % 5) / 4.0f);
    const int fromLeft = x, fromTop = y, fromRight = kButtonWidth - 1 - x, fromBottom = kButtonHeight - 1 - y;
    // Distance to the nearest side: 0 is the dark frame, 1 and 2 the bevel, more than that the
    // face.
    const int edge = std::min({fromLeft, fromTop, fromRight, fromBottom});
    if (edge == 0) return Hex(0x101014);
    if (edge <= 2) {
      // Where a lit side meets a shaded one, the tie goes to the shade: at x 1 in the last row but
      // one, left and bottom are both 1 away, so lit is false. Pressed, the same pixel turns
      // light.
      const bool lit = (fromLeft == edge || fromTop == edge) && !(fromRight == edge || fromBottom == edge);
      const Rgb light = edge == 1 ? Hex(0xF0F2FF) : Hex(0xD0D4E0);
      const Rgb shade = edge == 1 ? Hex(0x282830) : Hex(0x44464E);
      return lit != down ? light : shade;
    }
    return face;
  });
}

Mask ArrowShape(bool pointsLeft, float shift) {
  Mask mask(kButtonWidth, kButtonHeight);
  std::array<Vec2, 7> corners = {Vec2{16, 25}, Vec2{36, 9},  Vec2{36, 19}, Vec2{60, 19},
                                 Vec2{60, 31}, Vec2{36, 31}, Vec2{36, 41}};
  for (Vec2& c : corners) {
    // Mirrored before the shift, so a pressed arrow moves right and down whichever way it points.
    if (!pointsLeft) c.x = kW - c.x;
    c = c + Vec2{shift, shift};
  }
  FillPolygon(mask, corners);
  return mask;
}

Mask WordShape(const Font& font, std::string_view word, float shift) {
  Mask mask(kButtonWidth, kButtonHeight);
  const TextStyle style{2.0f, 1.75f, GlyphEdges::kSmooth, 0.5f};
  // Rounded before the shift is added, so a centred word starts on a whole pixel in both states.
  const float x = std::round((kW - TextWidth(word, style)) / 2);
  DrawText(mask, font, word, x + shift, 11 + shift, style);
  return mask;
}

// Two beamed quavers.
Mask NoteShape(float shift) {
  Mask mask(kButtonWidth, kButtonHeight);
  const Vec2 at{shift, shift};
  FillEllipse(mask, Vec2{27, 37} + at, 7.5f, 5.5f);
  FillEllipse(mask, Vec2{49, 33} + at, 7.5f, 5.5f);
  DrawLine(mask, Vec2{33.5f, 36} + at, Vec2{33.5f, 11} + at, 3);
  DrawLine(mask, Vec2{55.5f, 32} + at, Vec2{55.5f, 7} + at, 3);
  // The stems are 3 wide about x 33.5 and 55.5, so they reach from 32 to 57, just the beam's ends.
  // Move one and the other has to follow.
  const std::array<Vec2, 4> beam = {Vec2{32, 9} + at, Vec2{57, 5} + at, Vec2{57, 12} + at, Vec2{32, 16} + at};
  FillPolygon(mask, beam);
  return mask;
}

Mask Symbol(ButtonFace face, const Font& font, float shift) {
  switch (face) {
    case ButtonFace::kPrevious:
      return ArrowShape(true, shift);
    case ButtonFace::kNext:
      return ArrowShape(false, shift);
    case ButtonFace::kMenu:
      return WordShape(font, "MENÜ", shift);
    case ButtonFace::kDisk:
      return WordShape(font, "DISK", shift);
    case ButtonFace::kMusic:
      return NoteShape(shift);
    case ButtonFace::kCrew:
      return WordShape(font, "crew", shift);
    case ButtonFace::kExit:
      return WordShape(font, "dos", shift);
    case ButtonFace::kBack:
      return WordShape(font, "OK", shift);
  }
  // Reached only by a value outside the enumeration: an empty mask, which leaves the plate bare.
  return Mask(kButtonWidth, kButtonHeight);
}

// Each button its own ink, so the row reads at a glance.
Rgb InkTop(ButtonFace face) {
  switch (face) {
    case ButtonFace::kPrevious:
    case ButtonFace::kNext:
      return Hex(0xFFF070);
    case ButtonFace::kMenu:
      return Hex(0x80FFFF);
    case ButtonFace::kDisk:
      return Hex(0xA0FF80);
    case ButtonFace::kMusic:
      return Hex(0xFF90FF);
    case ButtonFace::kCrew:
      return Hex(0xFFC080);
    case ButtonFace::kExit:
    case ButtonFace::kBack:
      return Hex(0xFF8080);
  }
  return Hex(0xFFFFFF);
}

}  // namespace

RgbImage PaintButtonFace(ButtonFace face, bool down, const Font& font) {
  RgbImage image(kButtonWidth, kButtonHeight);
  PaintPlate(image, down);
  const float shift = down ? 1.0f : 0.0f;
  const Mask symbol = Symbol(face, font, shift);
  // The grown mask covers the symbol too; the ink painted later leaves just a rim of it showing.
  // Shadow, outline and ink must keep this order.
  const Mask outline = Grown(symbol, 1);
  Paint(image, Blurred(outline, 2), 2, 2, Hex(0x000000), 0.55f);
  Paint(image, outline, 0, 0, Hex(0x141018));
  const Rgb top = InkTop(face) * (down ? 0.8f : 1.0f);
  // Taken from the already dimmed top: a pressed symbol fades to 0.8 * 0.55 = 0.44 of its full
  // ink.
  const Rgb bottom = top * 0.55f;
  PaintWith(image, symbol, 0, 0, [&](int, int y) { return Mix(top, bottom, static_cast<float>(y) / kH); });
  if (face == ButtonFace::kDisk && down) {
    for (int y = 0; y < kButtonHeight; ++y) {
      // Mirrors the finished rows, so plate, shadow and word all turn round together.
      std::reverse(image.cells.begin() + y * kButtonWidth, image.cells.begin() + (y + 1) * kButtonWidth);
    }
  }
  return image;
}

IndexedImage PaintButtons(const Font& font) {
  static constexpr std::array<ButtonFace, kButtonCount> kRow = {
      ButtonFace::kPrevious, ButtonFace::kNext, ButtonFace::kMenu, ButtonFace::kDisk,
      ButtonFace::kMusic,    ButtonFace::kCrew, ButtonFace::kExit};
  IndexedImage strip(kButtonWidth, kButtonHeight * 2 * kButtonCount);
  int top = 0;
  for (ButtonFace face : kRow) {
    // Up comes first, so button k has its raised face at 2k button heights and its pressed one
    // right below: the menu button, k = 2, at 4 and 5.
    for (bool down : {false, true}) {
      const IndexedImage button =
          ToMenuColours(PaintButtonFace(face, down, font), nullptr, AllMenuColours(), 0.3f);
      // One copy is enough for a whole face because the strip is exactly one button wide.
      std::copy(button.cells.begin(), button.cells.end(), strip.cells.begin() + top * kButtonWidth);
      top += kButtonHeight;
    }
  }
  return strip;
}

}  // namespace vk::art
