#pragma once
// The video modes the card can be in, and what each shows.

#include <cstdint>

namespace vk::platform {

enum class VideoMode : uint8_t {
  Text80x25,      // BIOS mode 03h
  Linear320x200,  // BIOS mode 13h: the A000h window is the frame, unbanked
  Svga640x400,
  Svga640x480,
  Svga800x600,
};

struct ModeGeometry {
  int width;
  int height;
  int refreshHz;
};

constexpr ModeGeometry GeometryOf(VideoMode mode) {
  switch (mode) {
    case VideoMode::Text80x25:
      return {640, 400, 70};  // 80 x 25 cells of 8 x 16
    case VideoMode::Linear320x200:
      return {320, 200, 70};
    case VideoMode::Svga640x400:
      return {640, 400, 70};
    case VideoMode::Svga640x480:
      return {640, 480, 60};
    case VideoMode::Svga800x600:
      return {800, 600, 60};
  }
  return {640, 400, 70};
}

}  // namespace vk::platform
