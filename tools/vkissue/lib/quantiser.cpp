/*
 * Reduces RGBA pixels to an indexed picture and matches single colours to the menu palette.
 * ReduceToPalette counts the distinct colours, takes them as the palette when they fit and
 * otherwise asks MedianCut for 256 averages, then maps each distinct colour once and looks the
 * pixels up. Colours travel as packed 0xRRGGBB values, and closeness is the squared RGB distance
 * throughout.
 */
#include "vkissue/lib/quantiser.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace vk::issue {

namespace {

struct Colour {
  uint32_t rgb;
  uint32_t count;
  // Channel 0 is red (shift 16), 1 green (shift 8) and 2 blue (shift 0).
  uint8_t Channel(int c) const { return static_cast<uint8_t>(rgb >> (16 - 8 * c)); }
};

uint32_t Pack(const uint8_t* p) {
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

// A box of colours (a range of `colours`), split at the weighted median of its widest channel.
struct Box {
  size_t begin, end;
  int widest = 0;
  int range = 0;
  uint64_t weight = 0;
};

// Covers colours[begin, end). On equal spreads the earlier channel wins, and a box of one colour
// keeps range 0.
Box Measure(std::vector<Colour>& colours, size_t begin, size_t end) {
  Box box{begin, end};
  std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
  for (size_t i = begin; i < end; ++i) {
    box.weight += colours[i].count;
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min<int>(low[c], colours[i].Channel(c));
      high[c] = std::max<int>(high[c], colours[i].Channel(c));
    }
  }
  for (int c = 0; c < 3; ++c) {
    if (high[c] - low[c] > box.range) {
      box.range = high[c] - low[c];
      box.widest = c;
    }
  }
  return box;
}

// Takes its own copy of the colours because splitting sorts parts of it in place. Each box stays a
// contiguous range, so sorting one leaves the others' contents alone.
std::vector<uint32_t> MedianCut(std::vector<Colour> colours) {
  std::vector<Box> boxes{Measure(colours, 0, colours.size())};
  while (boxes.size() < 256) {
    // Split the box whose widest channel spread, weighted by its pixels, is largest.
    auto pick = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      const bool aSplits = a.end - a.begin > 1, bSplits = b.end - b.begin > 1;
      // A box of one colour ranks below any that can still be split, whatever its weight.
      if (aSplits != bSplits) return !aSplits;
      return static_cast<double>(a.range) * static_cast<double>(a.weight) <
             static_cast<double>(b.range) * static_cast<double>(b.weight);
    });
    // If even the largest box holds a single colour, no box can be split.
    if (pick->end - pick->begin < 2) break;
    // A copy, because the element is overwritten below while its old end is still needed.
    const Box box = *pick;
    const int c = box.widest;
    std::sort(colours.begin() + static_cast<ptrdiff_t>(box.begin),
              colours.begin() + static_cast<ptrdiff_t>(box.end),
              [c](const Colour& a, const Colour& b) { return a.Channel(c) < b.Channel(c); });
    uint64_t seen = 0;
    size_t cut = box.begin + 1;
    // Stops at the colour that brings the count to half the weight, and before the last one so
    // that both halves keep a colour. Counts 5, 1, 1, 1 (weight 8) cut after the first; counts 1,
    // 1, 1, 5 cut after the third.
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      seen += colours[i].count;
      cut = i + 1;
      if (seen * 2 >= box.weight) break;
    }
    *pick = Measure(colours, box.begin, cut);
    boxes.push_back(Measure(colours, cut, box.end));
  }
  std::vector<uint32_t> palette;
  for (const Box& box : boxes) {
    std::array<uint64_t, 3> sum{};
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += uint64_t{colours[i].Channel(c)} * colours[i].count;
    }
    uint32_t rgb = 0;
    // The mean weighted by pixels, rounded to nearest: value 10 on three pixels and 13 on one give
    // (43 + 2) / 4 = 11. The weight is never 0, as every box holds a colour that was counted.
    for (int c = 0; c < 3; ++c)
      rgb = (rgb << 8) | static_cast<uint32_t>((sum[c] + box.weight / 2) / box.weight);
    palette.push_back(rgb);
  }
  return palette;
}

int Distance(uint32_t a, uint8_t r, uint8_t g, uint8_t b) {
  const int dr = static_cast<int>((a >> 16) & 0xFF) - r;
  const int dg = static_cast<int>((a >> 8) & 0xFF) - g;
  const int db = static_cast<int>(a & 0xFF) - b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

IndexedPicture ReduceToPalette(int width, int height, std::span<const uint8_t> rgba) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width < 1 || height < 1 || rgba.size() != count * 4)
    throw std::runtime_error("picture of inconsistent size");
  std::unordered_map<uint32_t, uint32_t> histogram;
  std::vector<uint32_t> order;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t rgb = Pack(&rgba[i * 4]);
    // The count is 0 only at a colour's first sight, so each colour enters the order once.
    if (histogram[rgb]++ == 0) order.push_back(rgb);
  }
  std::vector<uint32_t> palette = order;
  if (order.size() > 256) {
    std::vector<Colour> colours;
    for (uint32_t rgb : order) colours.push_back({rgb, histogram[rgb]});
    palette = MedianCut(std::move(colours));
  }
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  for (size_t i = 0; i < palette.size(); ++i) {
    picture.palette[i * 3] = static_cast<uint8_t>(palette[i] >> 16);
    picture.palette[i * 3 + 1] = static_cast<uint8_t>(palette[i] >> 8);
    picture.palette[i * 3 + 2] = static_cast<uint8_t>(palette[i]);
  }
  std::unordered_map<uint32_t, uint8_t> indexOf;
  for (uint32_t rgb : order) {
    // With an exact palette each colour finds itself at distance 0. After a median cut it takes
    // the nearest average, which need not be that of its own box; ties go to the lower index.
    int best = 0;
    for (size_t i = 1; i < palette.size(); ++i) {
      const uint8_t r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8),
                    b = static_cast<uint8_t>(rgb);
      if (Distance(palette[i], r, g, b) < Distance(palette[static_cast<size_t>(best)], r, g, b))
        best = static_cast<int>(i);
    }
    indexOf[rgb] = static_cast<uint8_t>(best);
  }
  picture.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) picture.pixels[i] = indexOf[Pack(&rgba[i * 4])];
  return picture;
}

uint8_t NearestMenuColour(uint8_t r, uint8_t g, uint8_t b, int firstIndex) {
  const Palette8& menu = MenuPalette8();
  int best = firstIndex;
  // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first colour tried always
  // replaces it. firstIndex must lie within 0 to 255.
  int bestDistance = 1 << 30;
  for (int i = firstIndex; i < 256; ++i) {
    const uint32_t rgb = Pack(&menu[static_cast<size_t>(i) * 3]);
    const int d = Distance(rgb, r, g, b);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace vk::issue
