/*
 * Expands a palette-indexed frame to opaque RGBA in a reused buffer and passes it to the page. The
 * page receives a view into the program's memory, not a copy, and the next frame overwrites it.
 */
#include "host/web/web_screen.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, vk_web_show_frame, (const uint8_t* rgba, int width, int height), {
  Module.page.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// clang-format on

namespace vk::host {

void WebScreen::Show(const platform::Frame& frame) {
  const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  // A negative size has already wrapped in count, which does no harm because this returns before
  // count is used to read or allocate.
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < count) return;
  rgba_.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* colour = &frame.palette[3 * size_t{frame.pixels[i]}];
    rgba_[4 * i] = colour[0];
    rgba_[4 * i + 1] = colour[1];
    rgba_[4 * i + 2] = colour[2];
    rgba_[4 * i + 3] = 0xFF;
  }
  vk_web_show_frame(rgba_.data(), frame.width, frame.height);
}

}  // namespace vk::host
