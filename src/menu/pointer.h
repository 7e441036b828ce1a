#pragma once
// The software pointer: a 16 x 16 image the program draws itself, with the
// screen under it kept aside and put back when it moves.

#include <array>
#include <cstdint>

#include "data/issue_data.h"
#include "display/banks.h"
#include "menu/pointer_flags.h"
#include "platform/api/pc.h"

namespace vk::menu {

inline constexpr int kPointerSize = 16;

enum class PointerImage { Arrow, Disk };

class Pointer {
 public:
  Pointer(platform::Pc& pc, const data::IssueData& issue, display::Banks& banks, PointerFlags& flags)
      : pc_(pc), issue_(issue), banks_(banks), flags_(flags) {}

  // Reads the driver; moves and redraws the pointer when it moved (and is
  // not frozen). Returns the driver's button bits.
  uint16_t UpdatePointer();

  void UseImage(PointerImage image) { image_ = image; }
  [[nodiscard]] PointerImage Image() const { return image_; }
  // The pixel of the pointer's top-left corner, its hot spot.
  [[nodiscard]] int X() const { return x_; }
  [[nodiscard]] int Y() const { return y_; }

 private:
  void RestoreSaveUnder();
  void TakeSaveUnder();
  void DrawImage();

  platform::Pc& pc_;
  const data::IssueData& issue_;
  display::Banks& banks_;
  PointerFlags& flags_;
  PointerImage image_ = PointerImage::Arrow;
  int x_ = 0;
  int y_ = 0;
  std::array<uint8_t, data::kPointerBytes> saveUnder_{};
};

}  // namespace vk::menu
