/*
 * Turns the card's state into one palette index per pixel and an 8-bit palette. RenderFrame sizes
 * the frame from the mode first, because both renderers write into the pixels at that size, then
 * blanks it or passes it to the text or graphics renderer. The pixel mask is applied to the
 * indexes, so the palette goes out unmasked.
 */
#include "platform/card/frame_renderer.h"

#include <algorithm>

#include "platform/card/text_font.h"

namespace vk::platform {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

void RenderText(const VideoCard& card, Frame& out) {
  const TextScreen& text = card.Text();
  const uint8_t mask = card.Dac().PixelMask();
  const bool cursor = text.CursorVisible();
  const int cursorFrom = text.CursorStart() & 0x1F;
  const int cursorTo = std::min(text.CursorEnd() & 0x1F, kGlyphHeight - 1);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      // Sixteen bytes a glyph, so character 41h starts at byte 65 * 16 = 1040.
      const uint8_t* glyph = &kTextModeFont[text.Character(row, column) * static_cast<size_t>(kGlyphHeight)];
      const uint8_t attribute = text.Attribute(row, column);
      const uint8_t fg = (attribute & 0x0F) & mask;
      const uint8_t bg = ((attribute >> 4) & 0x07) & mask;  // bit 7 blinks; blinking is not shown
      const bool cursorHere = cursor && row == text.CursorRow() && column == text.CursorColumn();
      for (int line = 0; line < kGlyphHeight; ++line) {
        uint8_t bits = glyph[line];
        // A solid row takes the cell's own foreground colour.
        if (cursorHere && line >= cursorFrom && line <= cursorTo) bits = 0xFF;
        uint8_t* px =
            &out.pixels[static_cast<size_t>((row * kGlyphHeight + line) * out.width + column * kGlyphWidth)];
        for (int x = 0; x < kGlyphWidth; ++x) px[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

void RenderGraphics(const VideoCard& card, Frame& out) {
  const auto memory = card.Memory().Bytes();
  // The picture starts at address 0 whatever the bank. Memory may be smaller than the frame; the
  // rest is zeroed below so that no pixels of an earlier frame remain.
  const size_t count = std::min(out.pixels.size(), memory.size());
  const uint8_t mask = card.Dac().PixelMask();
  const auto end = memory.begin() + static_cast<std::ptrdiff_t>(count);
  // A host renders every changed frame: the usual full mask is a plain copy.
  if (mask == 0xFF) {
    std::copy(memory.begin(), end, out.pixels.begin());
  } else {
    std::transform(memory.begin(), end, out.pixels.begin(),
                   [mask](uint8_t v) { return static_cast<uint8_t>(v & mask); });
  }
  std::fill(out.pixels.begin() + static_cast<std::ptrdiff_t>(count), out.pixels.end(), 0);
}

}  // namespace

void RenderFrame(const VideoCard& card, Frame& out) {
  const ModeGeometry geometry = GeometryOf(card.Mode());
  out.width = geometry.width;
  out.height = geometry.height;
  out.pixels.resize(static_cast<size_t>(geometry.width) * static_cast<size_t>(geometry.height));
  if (!card.RefreshOn()) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    out.palette.fill(0);
    return;
  }
  // The top two bits also fill the low two: 20h becomes 80h | 02h = 82h.
  const auto dac = card.Dac().Palette();
  // 6-bit DAC values to 8 bits, so that 3Fh becomes FFh.
  std::transform(dac.begin(), dac.end(), out.palette.begin(),
                 [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); });
  if (card.Mode() == VideoMode::Text80x25) {
    RenderText(card, out);
  } else {
    RenderGraphics(card, out);
  }
}

}  // namespace vk::platform
