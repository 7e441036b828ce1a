#pragma once
// Rectangular pixel grids: painted colours, coverage masks and palette indices.

#include <cstdint>
#include <vector>

#include "colour.h"

namespace vk::art {

template <typename T>
struct Grid {
  Grid(int w, int h, T fill = T{}) : width(w), height(h), cells(static_cast<size_t>(w) * h, fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  T& At(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
  const T& At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }

  int width;
  int height;
  std::vector<T> cells;
};

using RgbImage = Grid<Rgb>;
using Mask = Grid<float>;  // coverage from 0 to 1
using IndexedImage = Grid<uint8_t>;

}  // namespace vk::art
