#include "pictures.h"
namespace vk::art {
#define FS(n)                                                     \
  PalettedImage n(const Font&) {                                  \
    return {IndexedImage(640, 480), std::vector<DacColour>(256)}; \
  }
FS(PaintCrewInfo) FS(PaintMusicMenu) FS(PaintClosing) IndexedImage PaintInlinePicture(int k, const Font&) {
  return IndexedImage(kInlineSizes[k].width, kInlineSizes[k].height);
}
}  // namespace vk::art
