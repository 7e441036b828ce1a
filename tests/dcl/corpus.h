#pragma once
// Inputs for the codec's tests, fuzz seeds and benchmarks, made here rather
// than shipped: text, code-like binary data, a PCX picture and raw pixels,
// long runs, noise, and the empty and tiny inputs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::dcl::corpus {

struct Sample {
  std::string name;  // unique, usable as a file name
  std::string kind;  // text, binary, picture, pixels, runs, noise, tiny
  std::vector<uint8_t> bytes;
};

// The same bytes on every run. `scale` multiplies the sizes of the larger samples.
[[nodiscard]] std::vector<Sample> MakeCorpus(unsigned scale = 1);

// The bytes of the sample of MakeCorpus() with that name.
[[nodiscard]] std::vector<uint8_t> SampleBytes(std::string_view name);

// One 640 x 480 picture of 256 colours, as a PCX file or as raw pixels.
[[nodiscard]] std::vector<uint8_t> MakePicturePixels(unsigned seed, int width, int height);
[[nodiscard]] std::vector<uint8_t> EncodePcx(const std::vector<uint8_t>& pixels, int width, int height);

}  // namespace vk::dcl::corpus
