/*
 * Decodes the built-in PNG with libpng and hands it to SDL, returning quietly when a step fails.
 */
#include "host/sdl/window_icon.h"

#include <png.h>

#include <vector>

namespace vk::host {

void SetWindowIcon(SDL_Window* window) {
  const std::span<const uint8_t> png = WindowIconPng();
  if (png.empty()) return;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return;
  // Set before PNG_IMAGE_SIZE, which works out the buffer's size from the format.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return;
  }
  const auto width = static_cast<int>(image.width);
  const auto height = static_cast<int>(image.height);
  // The surface borrows `pixels` without copying, so the buffer must outlive it.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace vk::host
