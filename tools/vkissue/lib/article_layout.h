#pragma once
// What the article viewer will make of a text, found at build time: bytes
// that end a line or the text early, lines wider than the screen, and
// inline pictures that the program would draw past the screen's edges
// (it does not clip). The program takes all of these, so they are warnings.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vk::issue {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// `pictures` is the InlinePictureTable's pictures in record order; `base`
// the article's PictureBase. Each warning starts with "file:line: ".
std::vector<std::string> ArticleLayoutWarnings(std::span<const uint8_t> text, const std::string& file,
                                               uint16_t base, std::span<const PictureSize> pictures);

}  // namespace vk::issue
