#include "pictures.h"
namespace vk::art {
#define FS(n) PalettedImage n(const Font&) { return {IndexedImage(640,480), std::vector<DacColour>(256)}; }
FS(PaintCrewInfo) FS(PaintMusicMenu) FS(PaintClosing) 
IndexedImage PaintBackground(const Font&) { return IndexedImage(640,480); }
IndexedImage PaintButtons(const Font&) { return IndexedImage(76,700); }
IndexedImage PaintArrowPointer() { return IndexedImage(16,16); }
IndexedImage PaintDiskPointer() { return IndexedImage(16,16); }
IndexedImage PaintInlinePicture(int k, const Font&) { return IndexedImage(kInlineSizes[k].width, kInlineSizes[k].height); }
}
