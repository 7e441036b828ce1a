/*
 * Loads PNG files as indexed pictures in one of two ways. Screen pictures must have the full
 * screen size and carry their own palette, taken from an indexed file or made by ReduceToPalette.
 * Menu palette pictures carry indices only: an indexed file's pixels are used unchanged, and other
 * pixels are matched to menu colours one by one.
 */
#include "vkissue/lib/picture_source.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/png_io.h"
#include "vkissue/lib/ilbm.h"
#include "vkissue/lib/quantiser.h"

namespace vk::issue {

namespace {

void CheckSize(const tools::Image& image, const std::filesystem::path& path, int width, int height) {
  if (image.width != width || image.height != height) {
    throw std::runtime_error(path.string() + ": " + std::to_string(image.width) + " x " +
                             std::to_string(image.height) + " pixels where " + std::to_string(width) + " x " +
                             std::to_string(height) + " belong");
  }
}

}  // namespace

IndexedPicture LoadScreenPicture(const std::filesystem::path& path) {
  const tools::Image image = tools::ReadPng(path);
  CheckSize(image, path, kScreenWidth, kScreenHeight);
  if (!image.indexed) return ReduceToPalette(image.width, image.height, image.pixels);
  IndexedPicture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.pixels = image.pixels;
  // A file palette with fewer than 256 colours leaves the remaining entries at zero, as the
  // picture was initialised.
  std::copy_n(image.palette.begin(), std::min(image.palette.size(), picture.palette.size()),
              picture.palette.begin());
  return picture;
}

InlinePicture LoadMenuPalettePicture(const std::filesystem::path& path, Transparency transparency, int width,
                                     int height) {
  const tools::Image image = tools::ReadPng(path);
  // A width of 0 accepts any size, and height is then ignored.
  if (width != 0) CheckSize(image, path, width, height);
  InlinePicture picture;
  picture.width = image.width;
  picture.height = image.height;
  // Here the file's own palette is not consulted and transparency has no effect, so the indices
  // must already be meant for the menu palette.
  if (image.indexed) {
    picture.pixels = image.pixels;
    return picture;
  }
  picture.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* p = &image.pixels[i * 4];
    // Pixels are four bytes with alpha last. Under kIndexZero an alpha of 127 gives index 0, while
    // 128 goes on to the colour match.
    if (transparency == Transparency::kIndexZero && p[3] < 128) {
      picture.pixels[i] = 0;
    } else {
      picture.pixels[i] =
          NearestMenuColour(p[0], p[1], p[2], transparency == Transparency::kIndexZero ? 1 : 0);
    }
  }
  return picture;
}

}  // namespace vk::issue
