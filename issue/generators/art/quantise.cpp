/*
 * Turns RGB pictures into palette indices. Quantise counts the picture's colours, derives a
 * palette from them and dithers onto it, while MapToPalette and MapOrdered work with a given
 * palette and a list of usable entries. Picture components are nominally 0 to 1, and palette
 * components and errors are on a scale of 0 to 63. The palette choice and both mappings judge
 * closeness by the same weighted Distance. Indices are stored in a byte, so a palette may hold at
 * most 256 entries.
 */
#include "quantise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vk::art {

namespace {

constexpr int kLevels = 64;
// 64 * 64 * 64 = 262144 cells, small enough for flat tables indexed by colour.
constexpr int kCells = kLevels * kLevels * kLevels;

// Rounds to the nearest level and clamps what lies outside 0 to 1: 0.5 * 63 = 31.5 becomes 32.
int Level(float component) {
  return std::clamp(static_cast<int>(std::lround(component * (kLevels - 1))), 0, kLevels - 1);
}
// Packs three levels into one number: (1, 2, 3) gives (1 * 64 + 2) * 64 + 3 = 4227.
// Cell::Component undoes it, as 4227 / 64 % 64 = 2.
int CellOf(int r, int g, int b) {
  return (r * kLevels + g) * kLevels + b;
}

// One occupied colour of the histogram with its number of pixels.
struct Cell {
  int index;  // CellOf
  uint32_t count;
  int Component(int axis) const {
    return axis == 0   ? index / (kLevels * kLevels)
           : axis == 1 ? (index / kLevels) % kLevels
                       : index % kLevels;
  }
};

// A half-open range of the cell list. The boxes never overlap, so sorting inside one leaves the
// others intact.
struct Box {
  size_t begin;
  size_t end;  // range in the cell list
  uint64_t count = 0;
  int longestAxis = 0;
  int extent = 0;
};

// Recomputes the pixel count and the widest axis from the box's range, and so must run again after
// each split. A box of one cell gets extent 0.
void Measure(Box& box, const std::vector<Cell>& cells) {
  int lo[3] = {kLevels, kLevels, kLevels};
  int hi[3] = {-1, -1, -1};
  box.count = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    box.count += cells[i].count;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], cells[i].Component(a));
      hi[a] = std::max(hi[a], cells[i].Component(a));
    }
  }
  box.extent = -1;
  for (int a = 0; a < 3; ++a) {
    // Green weighs most for the eye, blue least.
    static constexpr int kWeight[3] = {3, 4, 2};
    // A red range of 10 weighs 30 and a green range of 8 weighs 32, so green is cut first. Ties go
    // to the earlier axis.
    const int extent = (hi[a] - lo[a]) * kWeight[a];
    if (extent > box.extent) {
      box.extent = extent;
      box.longestAxis = a;
    }
  }
}

// Squared distance with the same channel weights as Measure. No root is taken, since only
// comparisons use it.
float Distance(const DacColour& c, float r, float g, float b) {
  const float dr = static_cast<float>(c.r) - r;
  const float dg = static_cast<float>(c.g) - g;
  const float db = static_cast<float>(c.b) - b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Median cut over the histogram, then a few rounds of moving every entry to
// the mean of the cells nearest to it.
std::vector<DacColour> ChoosePalette(std::vector<Cell> cells, int colours) {
  std::vector<Box> boxes;
  // A picture without pixels still gets one entry, so the palette is never empty.
  if (cells.empty()) return {DacColour{}};
  boxes.push_back({0, cells.size()});
  Measure(boxes.back(), cells);
  while (static_cast<int>(boxes.size()) < colours) {
    Box* widest = nullptr;
    double best = 0;
    for (Box& box : boxes) {
      // A single cell cannot be divided.
      if (box.end - box.begin < 2) continue;
      // The root keeps large flat areas from taking all the splits: extent 40 with 400 pixels
      // scores 800, close to the 1000 of extent 10 with 10000 pixels.
      const double score = static_cast<double>(box.extent) * std::sqrt(static_cast<double>(box.count));
      if (!widest || score > best) {
        widest = &box;
        best = score;
      }
    }
    // With fewer distinct cells than requested colours, the palette comes out shorter.
    if (!widest) break;
    const int axis = widest->longestAxis;
    std::sort(cells.begin() + widest->begin, cells.begin() + widest->end,
              [axis](const Cell& a, const Cell& b) {
                // The index breaks ties, so the order, and with it the palette, does not depend on
                // how the sort treats equal cells.
                return a.Component(axis) != b.Component(axis) ? a.Component(axis) < b.Component(axis)
                                                              : a.index < b.index;
              });
    // Cuts at the pixel median, not the cell median: counts 5, 3, 2 give half = 5 and a split
    // after the first cell.
    uint64_t half = widest->count / 2, seen = 0;
    size_t split = widest->begin;
    while (split < widest->end - 1 && seen + cells[split].count <= half) seen += cells[split++].count;
    // If the first cell alone holds more than half, the split has not moved; this keeps at least
    // one cell on each side.
    split = std::clamp(split, widest->begin + 1, widest->end - 1);
    Box upper{split, widest->end};
    widest->end = split;
    Measure(*widest, cells);
    Measure(upper, cells);
    // Must come last, because push_back may move the boxes and leave widest dangling.
    boxes.push_back(upper);
  }

  // Means stay in double, so the rounding to whole palette levels does not build up over the
  // rounds.
  std::vector<std::array<double, 3>> means(boxes.size());
  for (size_t k = 0; k < boxes.size(); ++k) {
    double sum[3] = {0, 0, 0};
    for (size_t i = boxes[k].begin; i < boxes[k].end; ++i) {
      for (int a = 0; a < 3; ++a) sum[a] += static_cast<double>(cells[i].Component(a)) * cells[i].count;
    }
    for (int a = 0; a < 3; ++a)
      means[k][a] = sum[a] / static_cast<double>(std::max<uint64_t>(boxes[k].count, 1));
  }
  std::vector<DacColour> palette(boxes.size());
  const auto toPalette = [&]() {
    for (size_t k = 0; k < means.size(); ++k) {
      palette[k] = {static_cast<uint8_t>(std::lround(means[k][0])),
                    static_cast<uint8_t>(std::lround(means[k][1])),
                    static_cast<uint8_t>(std::lround(means[k][2]))};
    }
  };
  toPalette();
  // Each round assigns every cell to its nearest entry, then moves the entries to the weighted
  // means of their cells.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (const Cell& cell : cells) {
      const float r = static_cast<float>(cell.Component(0));
      const float g = static_cast<float>(cell.Component(1));
      const float b = static_cast<float>(cell.Component(2));
      size_t nearest = 0;
      float best = std::numeric_limits<float>::max();
      for (size_t k = 0; k < palette.size(); ++k) {
        const float d = Distance(palette[k], r, g, b);
        if (d < best) {
          best = d;
          nearest = k;
        }
      }
      const double weight = cell.count;
      sums[nearest][0] += r * weight;
      sums[nearest][1] += g * weight;
      sums[nearest][2] += b * weight;
      sums[nearest][3] += weight;
    }
    for (size_t k = 0; k < palette.size(); ++k) {
      // An entry that attracted no cells keeps its former mean, which also avoids dividing by
      // zero.
      if (sums[k][3] > 0) {
        for (int a = 0; a < 3; ++a) means[k][a] = sums[k][a] / sums[k][3];
      }
    }
    toPalette();
  }
  return palette;
}

// Counts pixels per cell and returns only the occupied cells, in rising index order.
std::vector<Cell> Histogram(const RgbImage& image) {
  std::vector<uint32_t> counts(kCells, 0);
  for (size_t i = 0; i < image.cells.size(); ++i) {
    const Rgb& p = image.cells[i];
    ++counts[CellOf(Level(p.r), Level(p.g), Level(p.b))];
  }
  std::vector<Cell> cells;
  for (int i = 0; i < kCells; ++i) {
    if (counts[i]) cells.push_back({i, counts[i]});
  }
  return cells;
}

// Floyd-Steinberg in serpentine order, each pixel to the nearest usable entry.
void Diffuse(const RgbImage& image, IndexedImage& out, const std::vector<DacColour>& palette,
             const std::vector<bool>& usable, float strength) {
  // Remembers the answer for each colour cell, with -1 for not yet searched, so the palette is
  // scanned at most once per cell.
  std::vector<int16_t> nearestOfCell(kCells, -1);
  const auto nearest = [&](float r, float g, float b) {
    const int cell = CellOf(Level(r / (kLevels - 1)), Level(g / (kLevels - 1)), Level(b / (kLevels - 1)));
    if (nearestOfCell[cell] >= 0) return static_cast<size_t>(nearestOfCell[cell]);
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    // Searches from the rounded colour rather than the exact one, so the stored answer does not
    // depend on which pixel reached the cell first.
    const float cr = std::clamp(std::round(r), 0.0f, 63.0f);
    const float cg = std::clamp(std::round(g), 0.0f, 63.0f);
    const float cb = std::clamp(std::round(b), 0.0f, 63.0f);
    for (size_t k = 0; k < palette.size(); ++k) {
      if (!usable[k]) continue;
      const float d = Distance(palette[k], cr, cg, cb);
      if (d < bestDistance) {
        bestDistance = d;
        best = k;
      }
    }
    nearestOfCell[cell] = static_cast<int16_t>(best);
    return best;
  };
  const int w = image.width;
  // One spare slot at each end takes the error pushed past the picture's edge, so the writes below
  // need no bounds test. Pixel x uses slot x + 1.
  std::vector<std::array<float, 3>> errorHere(w + 2), errorNext(w + 2);
  for (int y = 0; y < image.height; ++y) {
    // After the swap this buffer still holds the errors of the finished row.
    std::fill(errorNext.begin(), errorNext.end(), std::array<float, 3>{0, 0, 0});
    const bool leftToRight = y % 2 == 0;
    const int dir = leftToRight ? 1 : -1;
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      const size_t at = static_cast<size_t>(y) * w + x;
      const Rgb& p = image.cells[at];
      const float want[3] = {p.r * 63 + errorHere[x + 1][0], p.g * 63 + errorHere[x + 1][1],
                             p.b * 63 + errorHere[x + 1][2]};
      const size_t k = nearest(want[0], want[1], want[2]);
      out.cells[at] = static_cast<uint8_t>(k);
      const float got[3] = {static_cast<float>(palette[k].r), static_cast<float>(palette[k].g),
                            static_cast<float>(palette[k].b)};
      for (int a = 0; a < 3; ++a) {
        // The limit stops error from piling up and smearing where the palette has nothing close. A
        // strength of 0 gives plain nearest-colour mapping.
        const float e = std::clamp(want[a] - got[a], -16.0f, 16.0f) * strength;
        // The shares add up to 16/16: e = 8 gives 3.5 ahead, then 1.5, 2.5 and 0.5 in the next
        // row. Using dir mirrors the pattern on rows that run right to left.
        errorHere[x + 1 + dir][a] += e * 7 / 16;
        errorNext[x + 1 - dir][a] += e * 3 / 16;
        errorNext[x + 1][a] += e * 5 / 16;
        errorNext[x + 1 + dir][a] += e * 1 / 16;
      }
    }
    std::swap(errorHere, errorNext);
  }
}

}  // namespace

PalettedImage Quantise(const RgbImage& image, const QuantiseOptions& options) {
  PalettedImage out{IndexedImage(image.width, image.height),
                    ChoosePalette(Histogram(image), options.colours)};
  // The palette was made for this picture, so every entry may be used.
  Diffuse(image, out.pixels, out.palette, std::vector<bool>(out.palette.size(), true),
          options.ditherStrength);
  return out;
}

// The usable list needs a flag for each palette entry; entries marked false are never compared.
IndexedImage MapToPalette(const RgbImage& image, const std::vector<DacColour>& palette,
                          const std::vector<bool>& usable, float ditherStrength) {
  IndexedImage out(image.width, image.height);
  Diffuse(image, out, palette, usable, ditherStrength);
  return out;
}

// Dithers by a fixed 4 by 4 pattern instead of spreading error, so a pixel's index depends only on
// its own colour and position, not on its neighbours.
IndexedImage MapOrdered(const RgbImage& image, const std::vector<DacColour>& palette,
                        const std::vector<bool>& usable, float spread) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  IndexedImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& p = image.At(x, y);
      // The pattern is centred on zero: spread 4 gives offsets from -1.875 to 1.875. All three
      // channels shift together, so it varies brightness rather than hue.
      const float offset = (static_cast<float>(kBayer[y % 4][x % 4]) - 7.5f) / 16 * spread;
      size_t best = 0;
      float bestDistance = std::numeric_limits<float>::max();
      for (size_t k = 0; k < palette.size(); ++k) {
        if (!usable[k]) continue;
        const float d = Distance(palette[k], p.r * 63 + offset, p.g * 63 + offset, p.b * 63 + offset);
        // On equal distances the lowest index wins.
        if (d < bestDistance) {
          bestDistance = d;
          best = k;
        }
      }
      out.At(x, y) = static_cast<uint8_t>(best);
    }
  }
  return out;
}

}  // namespace vk::art
