#pragma once
// Files, folders and child processes for the issue tool's tests.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "vkissue/lib/picture.h"

namespace vk::issue::test {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs `arguments` (no shell) in `folder`, or in the current folder when it is empty.
RunResult Run(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {});

// /usr/bin/convert's reading of a picture file: 8-bit RGB, row by row.
std::vector<uint8_t> ImageMagickRgb(const std::filesystem::path& picture, int width, int height);

// /usr/bin/identify's reading of a picture's colour map: RGB triples, 8 bits each.
std::vector<uint8_t> ImageMagickColormap(const std::filesystem::path& picture);

// A PNG as 8-bit RGBA, whatever its colour type; index 0 of a tRNS-less
// indexed PNG stays opaque.
std::vector<uint8_t> PngAsRgba(const std::filesystem::path& path);

}  // namespace vk::issue::test
