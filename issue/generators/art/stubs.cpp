/*
 * Each function returns a 640 x 480 picture whose 256 palette entries are all black.
 */
#include "pictures.h"
namespace vk::art {
#define FS(n)                                                     \
  PalettedImage n(const Font&) {                                  \
    return {IndexedImage(640, 480), std::vector<DacColour>(256)}; \
  }
FS(PaintMusicMenu) FS(PaintClosing)
}  // namespace vk::art
