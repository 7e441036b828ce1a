/*
 * Finds a picture by its letter, has the loader decode it, and copies its non-zero pixels into
 * video memory beside the current text line. Rows are split into runs of visible pixels, and runs
 * again where they cross a bank. The picture bytes belong to the loader and last until its next
 * picture load.
 */
#include "reader/inline_pictures.h"

#include <algorithm>
#include <span>

#include "display/banks.h"
#include "display/text_renderer.h"

namespace vk::reader {

namespace {

constexpr size_t kPictureHeadBytes = 4;

uint32_t Le(std::span<const uint8_t> bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

// `bytes` from linear address `linear` on, bank by bank.
void CopyLinear(display::Banks& banks, uint64_t linear, std::span<const uint8_t> bytes) {
  while (!bytes.empty() && linear < display::kVideoMemoryBytes) {
    const auto bank = static_cast<uint32_t>(linear / display::kBankBytes);
    const auto offset = static_cast<uint32_t>(linear % display::kBankBytes);
    // A copy stops at the bank's end; the rest goes round again at offset 0 of the next bank.
    const size_t n = std::min<size_t>(bytes.size(), display::kBankBytes - offset);
    banks.CopyInBank(bank, static_cast<uint16_t>(offset), bytes.data(), static_cast<uint32_t>(n));
    bytes = bytes.subspan(n);
    linear += n;
  }
}

// The row's runs of non-zero pixels; the zeros between them stay untouched.
void DrawRow(display::Banks& banks, uint64_t linear, std::span<const uint8_t> row) {
  auto at = row.begin();
  while (at != row.end()) {
    at = std::find_if(at, row.end(), [](uint8_t pixel) { return pixel != 0; });
    // The row 0 0 5 7 0 9 copies two pixels at 2, then one at 5. Trailing zeros give an empty run,
    // which CopyLinear ignores.
    const auto runEnd = std::find(at, row.end(), uint8_t{0});
    CopyLinear(banks, linear + static_cast<uint64_t>(at - row.begin()),
               row.subspan(static_cast<size_t>(at - row.begin()), static_cast<size_t>(runEnd - at)));
    at = runEnd;
  }
}

}  // namespace

void InlinePictures::DrawInlinePicture(uint8_t letter, uint16_t pictureBase) {
  const std::span<const uint8_t> table = issue_.inlinePictureTable;
  // The cast turns a letter below 'A' into a large number, '@' into 255, instead of a negative
  // one. Base 10 and 'C' give record 12.
  const size_t record = pictureBase + static_cast<uint8_t>(letter - 'A');
  if (record >= table.size() / data::kInlinePictureRecordBytes) return;
  const uint32_t archiveOffset = Le(table, record * data::kInlinePictureRecordBytes, 4);
  const uint64_t x = display::kGlyphWidth * (viewer_.lineLength + kPictureColumnsBehindLine);
  const uint64_t y = display::kGlyphHeight * viewer_.lineRow;

  loader_.LoadInlinePicture(archiveOffset);
  const std::span<const uint8_t> picture = loader_.Picture();
  if (picture.size() < kPictureHeadBytes) return;
  const uint32_t width = Le(picture, 0, 2);
  const uint32_t height = Le(picture, 2, 2);
  const std::span<const uint8_t> pixels = picture.subspan(kPictureHeadBytes);
  // Two 16-bit sizes multiply to at most 4,294,836,225, which fits 32 bits, so the product cannot
  // wrap.
  if (width * height > pixels.size()) return;

  display::Banks& banks = banks_;
  banks.InvalidateBank();
  for (uint32_t r = 0; r < height; ++r) {
    DrawRow(banks, (y + r) * display::kScreenWidth + x,
            pixels.subspan(static_cast<size_t>(r) * width, width));
  }
  banks.InvalidateBank();
}

}  // namespace vk::reader
