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
// the article's PictureBase. With `endsEarly` an FFh or 1Ah that ends the
// text is meant, and its absence is the warning ("file: "). Every other
// warning starts with "file:line: ".
std::vector<std::string> ArticleLayoutWarnings(std::span<const uint8_t> text, const std::string& file,
                                               uint16_t base, std::span<const PictureSize> pictures,
                                               bool endsEarly = false);

}  // namespace vk::issue
