#include "display/text_renderer.h"

#include "display/banks.h"
#include "main/program.h"

namespace vk::display {

namespace {

constexpr uint32_t kRowStep = kScreenWidth - kGlyphWidth;

}  // namespace

void TextRenderer::DrawGlyph(uint8_t code, uint8_t colour, int x, int y) {
  const auto glyph = program_.issue.font.subspan(static_cast<size_t>(code) * kGlyphHeight, kGlyphHeight);
  const ScreenAddress start = PixelAddress(x, y);
  uint32_t bank = start.bank;
  uint32_t offset = start.offset;
  for (uint8_t bits : glyph) {
    for (int pixel = 0; pixel < kGlyphWidth; ++pixel) {
      if ((bits & (0x80 >> pixel)) != 0) {
        program_.banks.WriteByte(bank, static_cast<uint16_t>(offset), colour);
      }
      if (++offset == kBankBytes) {
        offset = 0;
        ++bank;
      }
    }
    offset += kRowStep;
    if (offset >= kBankBytes) {
      offset -= kBankBytes;
      ++bank;
    }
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
