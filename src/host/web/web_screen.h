#pragma once
// The page's canvas: the machine's frame at its own size in RGBA, which the
// page stretches to 4:3 by whole numbers without smoothing.

#include <cstdint>
#include <vector>

#include "platform/machine_io.h"

namespace vk::host {

class WebScreen {
 public:
  void Show(const platform::Frame& frame);

 private:
  std::vector<uint8_t> rgba_;
};

}  // namespace vk::host
