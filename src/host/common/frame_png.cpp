/*
 * Expands an indexed frame to 24-bit RGB and has libpng's simplified API encode it to disk. Both
 * writers build the pixels before they touch the disk, so a frame that is refused leaves no new or
 * changed file. One writes over whatever the name holds; the other claims the name first and takes
 * the file away again when encoding or closing fails.
 */
#include "host/common/frame_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

std::vector<uint8_t> RgbPixels(const std::filesystem::path& file, const platform::Frame& frame) {
  const auto pixelCount = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < pixelCount) {
    throw HostError("cannot write " + file.string() + ": the machine gave no frame");
  }
  std::vector<uint8_t> rgb(pixelCount * 3);
  for (size_t i = 0; i < pixelCount; ++i) {
    // A pixel is an index into a palette of three bytes per colour: pixel 2 takes bytes 6, 7 and
    // 8.
    const size_t colour = frame.pixels[i] * size_t{3};
    rgb[3 * i] = frame.palette[colour];
    rgb[3 * i + 1] = frame.palette[colour + 1];
    rgb[3 * i + 2] = frame.palette[colour + 2];
  }
  return rgb;
}

png_image RgbImage(const platform::Frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  return image;
}

// Copies libpng's message before the image is freed, as the text lives inside the struct.
[[noreturn]] void FailPng(const std::filesystem::path& file, png_image& image) {
  const std::string message = image.message;
  png_image_free(&image);
  throw HostError("cannot write " + file.string() + ": " + message);
}

}  // namespace

void WritePng(const std::filesystem::path& file, const platform::Frame& frame) {
  const std::vector<uint8_t> rgb = RgbPixels(file, frame);
  png_image image = RgbImage(frame);
  if (png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) == 0) FailPng(file, image);
}

bool WriteNewPng(const std::filesystem::path& file, const platform::Frame& frame) {
  const std::vector<uint8_t> rgb = RgbPixels(file, frame);
  // "x": the name is taken at the moment of opening, so a file made by
  // anyone else in between is never overwritten.
  std::FILE* out = std::fopen(file.c_str(), "wbx");
  if (out == nullptr) {
    if (errno == EEXIST) return false;
    throw HostError("cannot write " + file.string() + ": " + std::strerror(errno));
  }
  png_image image = RgbImage(frame);
  const bool encoded = png_image_write_to_stdio(&image, out, 0, rgb.data(), 0, nullptr) != 0;
  const bool closed = std::fclose(out) == 0;
  // Kept at once, since std::remove below may change errno before the message is built.
  const int closeErrno = errno;
  if (!encoded || !closed) {
    // The exclusive open proved that this call made the file, so removing it cannot take someone
    // else's.
    std::remove(file.c_str());
    if (!encoded) FailPng(file, image);
    throw HostError("cannot write " + file.string() + ": " + std::strerror(closeErrno));
  }
  return true;
}

}  // namespace vk::host
