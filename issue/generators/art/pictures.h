/*
 * Declares the painters that PictureSet turns into files, along with the sizes they share.
 * Full-screen painters return a picture with a palette of its own, while the rest return bare
 * indices into the menu palette. The return type therefore has to match the helper that wraps the
 * painter in the picture set.
 */
#pragma once
// Every picture of the issue, painted from nothing but code and the font.

#include <array>

#include "glyphs.h"
#include "grid.h"
#include "quantise.h"

namespace vk::art {

// The music menu and the plasma size their canvases and masks from these two values.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Full-screen pictures in palettes of their own.
PalettedImage PaintSplash(const Font& font);
// The full-screen painters keep one signature because the picture set stores them as plain
// function pointers; one that needs no font still has to accept it.
PalettedImage PaintTitle(const Font& font);
PalettedImage PaintCrewInfo(const Font& font);
PalettedImage PaintMusicMenu(const Font& font);
PalettedImage PaintClosing(const Font& font);
PalettedImage PaintPlasma(const Font& font);
PalettedImage PaintMandelbrot(const Font& font);
PalettedImage PaintJulia(const Font& font);
PalettedImage PaintSpheres(const Font& font);
PalettedImage PaintLandscape(const Font& font);
PalettedImage PaintFern(const Font& font);
PalettedImage PaintTunnel(const Font& font);

// In menu palette indices.
IndexedImage PaintBackground(const Font& font);
IndexedImage PaintButtons(const Font& font);
// The pointers take no font, so the picture set wraps them in lambdas that ignore it.
IndexedImage PaintArrowPointer();
IndexedImage PaintDiskPointer();

struct InlineSize {
  int width;
  int height;
};
// The position is the record number, and the order fixes the file names: entry 0 belongs to
// inline00.png and entry 14 to inline14.png. Records 8 and 13 have the same size, so a size does
// not identify a record.
inline constexpr std::array<InlineSize, 15> kInlineSizes = {{{149, 78},
                                                             {295, 107},
                                                             {140, 85},
                                                             {286, 158},
                                                             {279, 92},
                                                             {232, 104},
                                                             {168, 63},
                                                             {303, 78},
                                                             {280, 95},
                                                             {225, 142},
                                                             {132, 25},
                                                             {276, 141},
                                                             {146, 96},
                                                             {280, 95},
                                                             {253, 87}}};
// The picture set passes record numbers from 0 up to the last index of kInlineSizes.
IndexedImage PaintInlinePicture(int record, const Font& font);

}  // namespace vk::art
