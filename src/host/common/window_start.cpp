/*
 * Computes the opening size and mode from its arguments alone; a windowed size is filled in even
 * for a full-screen start.
 */
#include "host/common/window_start.h"

namespace vk::host {
namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;

bool Fits(int side, int usable) {
  return usable <= 0 || side <= usable;
}

}  // namespace

WindowStart ChooseWindowStart(const WindowSettings& remembered, bool fullscreenOption, int scaleOption,
                              int fittingScale, int usableWidth, int usableHeight) {
  WindowStart start;
  start.fullscreen = fullscreenOption || remembered.fullscreen;
  // Both sides must fit: a remembered 1920 x 1080 on a usable 1366 x 728 with fittingScale 1
  // becomes 640 x 480.
  if (scaleOption <= 0 && remembered.width && remembered.height && Fits(*remembered.width, usableWidth) &&
      Fits(*remembered.height, usableHeight)) {
    start.width = *remembered.width;
    start.height = *remembered.height;
  } else {
    const int scale = scaleOption > 0 ? scaleOption : fittingScale;
    start.width = scale * kLogicalWidth;
    start.height = scale * kLogicalHeight;
  }
  return start;
}

}  // namespace vk::host
