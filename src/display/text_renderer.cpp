#include "display/text_renderer.h"

#include <algorithm>
#include <array>

#include "display/banks.h"

namespace vk::display {

void TextRenderer::DrawGlyph(uint8_t code, uint8_t colour, int x, int y) {
  const auto glyph = issue_.font.subspan(static_cast<size_t>(code) * kGlyphHeight, kGlyphHeight);
  std::array<uint8_t, kGlyphWidth> ink;
  ink.fill(colour);
  uint32_t rowStart = static_cast<uint32_t>(y) * kScreenWidth + static_cast<uint32_t>(x);
  for (uint8_t bits : glyph) {
    // Each run of lit pixels goes out as one block, cut in two where a bank
    // ends, so that every pixel still selects its own bank.
    for (uint32_t pixel = 0; pixel < kGlyphWidth;) {
      if ((bits & (0x80 >> pixel)) == 0) {
        ++pixel;
        continue;
      }
      uint32_t end = pixel + 1;
      while (end < kGlyphWidth && (bits & (0x80 >> end)) != 0) ++end;
      const ScreenAddress at = AddressOf(rowStart + pixel);
      const uint32_t run = end - pixel;
      const uint32_t inBank = std::min(run, kBankBytes - at.offset);
      banks_.CopyInBank(at.bank, at.offset, ink.data(), inBank);
      if (inBank < run) banks_.CopyInBank(at.bank + 1, 0, ink.data(), run - inBank);
      pixel = end;
    }
    rowStart += kScreenWidth;
  }
}

void TextRenderer::DrawString(std::span<const uint8_t> text, int column, int row, uint8_t colour,
                              uint16_t pictureBase) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t byte = text[i];
    switch (byte) {
      case kEndOfString:
        return;
      case kHeadingOn:
        savedColour = colour;
        colour = kHeadingColour;
        break;
      case kHeadingOff:
        colour = savedColour;
        break;
      case kTab:
        column += kTabColumns;
        break;
      case kInlinePictureEscape:
        // An escape without its letter ends the string rather than reading
        // past the terminator.
        if (i + 1 >= text.size() || text[i + 1] == kEndOfString) return;
        ++i;
        if (inlinePicture_) inlinePicture_(text[i], pictureBase);
        break;
      default:
        DrawGlyph(byte, colour, column * kGlyphWidth, row * kGlyphHeight);
        if (++column >= kTextColumns) {
          column = 0;
          ++row;
        }
        break;
    }
  }
}

}  // namespace vk::display
