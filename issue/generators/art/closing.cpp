#include "landscape.h"
#include "pictures.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

// The sun going down over the lake: the issue is over.
PalettedImage PaintClosing(const Font& font) {
  LandscapeView view;
  view.seed = 23;
  view.eye = {8, 5, -80};
  view.lookAt = {0, 7, 0};
  view.toSun = Normalised({-0.1f, 0.025f, 1.0f});
  view.sunSize = 1.4f;
  RgbImage image = RenderLandscape(view, kScreenWidth, kScreenHeight);

  Lettering farewell;
  farewell.text = {6, 5, GlyphEdges::kSmooth, 0.5f};
  farewell.fill = [](float, float v) {
    static const Gradient dusk{{0.0f, Hex(0xFFF8D0)}, {0.45f, Hex(0xFFB050)}, {1.0f, Hex(0xC03060)}};
    return dusk(v);
  };
  farewell.outlineWidth = 3;
  farewell.outline = Hex(0x100418);
  farewell.shadowX = 6;
  farewell.shadowY = 8;
  farewell.shadowBlur = 8;
  farewell.shadowOpacity = 0.75f;
  DrawLettering(image, font, "VISZLÁT!", CentredAt("VISZLÁT!", farewell.text, 320), 40, farewell);

  ScreenText text(font);
  const std::string_view until = "a következő számig:";
  const std::string_view issue = "VELKOR DISK NEWS#04";
  text.Write(until, ScreenText::CentredAt(until, 320), 140, Hex(0xFFF0D0));
  text.Write(issue, ScreenText::CentredAt(issue, 320), 160, Hex(0xFFE060));
  return text.Over(image);
}

}  // namespace vk::art
