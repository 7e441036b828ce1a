#include "host/headless/snapshot.h"

#include <png.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "host/common/host_error.h"

namespace vk::host {

void WritePng(const std::filesystem::path& file, const platform::Frame& frame) {
  const auto pixelCount = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < pixelCount) {
    throw HostError("snapshot " + file.string() + ": the machine gave no frame");
  }
  std::vector<uint8_t> rgb(pixelCount * 3);
  for (size_t i = 0; i < pixelCount; ++i) {
    const size_t colour = frame.pixels[i] * size_t{3};
    rgb[3 * i] = frame.palette[colour];
    rgb[3 * i + 1] = frame.palette[colour + 1];
    rgb[3 * i + 2] = frame.palette[colour + 2];
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    throw HostError("cannot write the snapshot " + file.string() + ": " + message);
  }
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw HostError("cannot write the snapshot " + file.string());
}

void PrepareSnapshotDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory, error)) {
    throw HostError("the snapshot folder " + directory.string() + " is not a folder that can be made");
  }
  // Only a real write tells whether the folder takes files.
  const auto probe = directory / ".vk-snapshot-probe";
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << 'x';
    out.close();
    if (!out) throw HostError("cannot write in the snapshot folder " + directory.string());
  }
  std::filesystem::remove(probe, error);
}

}  // namespace vk::host
