/*
 * Widens the menu palette once, on the first call, and returns that same array afterwards.
 */
#include "vkissue/lib/picture.h"

#include "data/menu_palette.h"

namespace vk::issue {

const Palette8& MenuPalette8() {
  static const Palette8 palette = [] {
    Palette8 p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = Widen6To8(data::kMenuPalette[i]);
    return p;
  }();
  return palette;
}

}  // namespace vk::issue
