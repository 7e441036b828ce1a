/*
 * Copies button images from the issue's bitmaps to the screen one line at a time, working out the
 * bank and offset afresh for each line.
 */
#include "menu/buttons.h"

#include "data/issue_data.h"
#include "display/banks.h"
#include "menu/hit_test.h"

namespace vk::menu {

void Buttons::DrawButton(int index, ButtonState state) {
  if (index < 0 || index >= kButtonCount) return;
  // Images lie in pairs, up before down: button 2 has its up image at 4 and its down image at 5.
  const size_t image = static_cast<size_t>(index) * 2 + (state == ButtonState::Down ? 1 : 0);
  const auto bitmap =
      issue_.buttonBitmaps.subspan(image * data::kButtonBitmapBytes, data::kButtonBitmapBytes);
  for (size_t line = 0; line < data::kButtonHeight; ++line) {
    const auto at = display::PixelAddress(kButtons[index].left, kButtonRowTop + static_cast<int>(line));
    banks_.CopyInBank(at.bank, at.offset, bitmap.data() + line * data::kButtonWidth, data::kButtonWidth);
  }
}

void Buttons::DrawAllButtons() {
  banks_.InvalidateBank();
  for (int i = 0; i < kButtonCount; ++i) DrawButton(i, ButtonState::Up);
}

}  // namespace vk::menu
