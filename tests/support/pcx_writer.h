#pragma once
// 256-colour PCX files for test fixtures, written from the format's facts:
// a 128-byte header, run-length coded lines, then a marker byte 0Ch and 256
// colour triples of 8 bits.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vk::test {

struct PcxImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;         // width x height palette indices, row by row
  std::array<uint8_t, 768> palette{};  // 8 bits per component
};

struct PcxHeaderFields {
  // Header words the pictures' readers look at; by default YMax is
  // height - 1 and the resolution words are width and height.
  std::optional<uint16_t> yMax;
  std::optional<uint16_t> verticalResolution;
};

[[nodiscard]] std::vector<uint8_t> WritePcx(const PcxImage& image, const PcxHeaderFields& fields = {});

// The header alone, for streams whose pixel data a test writes byte by byte.
[[nodiscard]] std::array<uint8_t, 128> PcxHeader(int width, int height, const PcxHeaderFields& fields = {});

// A picture whose colours are all different and whose pixels mix runs and
// single bytes (also bytes of C0h and above), seeded for variety.
[[nodiscard]] PcxImage PatternImage(int width, int height, uint32_t seed);

}  // namespace vk::test
