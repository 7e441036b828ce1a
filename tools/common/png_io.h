#pragma once
// PNG in and out for the tools: indexed pictures keep their palette indices,
// everything else comes back as 8-bit RGBA.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vk::tools {

struct Image {
  int width = 0;
  int height = 0;
  bool indexed = false;          // pixels: one palette index each, else 4 bytes RGBA each
  std::vector<uint8_t> pixels;   // row by row from the top
  std::vector<uint8_t> palette;  // indexed only: 3 bytes per entry, 8-bit components
  std::vector<uint8_t> alpha;    // indexed only: tRNS alpha per entry (may be shorter than the palette)
};

// Throws std::runtime_error naming the file when it cannot be read.
Image ReadPng(const std::filesystem::path& path);

// `palette` holds up to 256 RGB triples, 8 bits per component; `alpha`, when
// given, one alpha value per palette entry (written as tRNS).
void WritePngIndexed(const std::filesystem::path& path, int width, int height,
                     std::span<const uint8_t> indices, std::span<const uint8_t> palette,
                     std::span<const uint8_t> alpha = {});
void WritePngRgba(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace vk::tools
