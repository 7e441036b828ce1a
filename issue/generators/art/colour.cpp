/*
 * Looks up colours on a ramp: positions beyond the end stops take the end colours, unless Cyclic
 * wraps them first.
 */
#include "colour.h"

#include <cmath>

namespace vk::art {

Rgb Gradient::operator()(float t) const {
  if (t <= stops_.front().at) return stops_.front().colour;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const Stop& a = stops_[i - 1];
      const Stop& b = stops_[i];
      return Mix(a.colour, b.colour, (t - a.at) / (b.at - a.at));
    }
  }
  return stops_.back().colour;
}

Rgb Gradient::Cyclic(float t) const {
  // Floor also wraps negatives: -0.25 becomes 0.75.
  return (*this)(t - std::floor(t));
}

}  // namespace vk::art
