#pragma once
// The window's own icon: the menu entry's picture, drawn at 64 x 64 pixels
// at build time, for desktops that do not take it from the menu entry.

#include <SDL.h>

#include <cstdint>
#include <span>

namespace vk::host {

// The icon as PNG; empty when the build had nothing to draw it with.
[[nodiscard]] std::span<const uint8_t> WindowIconPng();

// Gives `window` the icon; without one, or one that does not decode, the
// window keeps the desktop's default.
void SetWindowIcon(SDL_Window* window);

}  // namespace vk::host
