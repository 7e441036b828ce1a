#pragma once
// How the window opens: from the command line, from what the last run left,
// or from the desktop's size, in that order.

#include "host/common/window_settings.h"

namespace vk::host {

struct WindowStart {
  int width = 0;  // the windowed client size
  int height = 0;
  bool fullscreen = false;

  bool operator==(const WindowStart&) const = default;
};

// `scaleOption` 0 means none given. A remembered size larger than the
// usable desktop (a smaller monitor since) gives way to `fittingScale`; a
// usable size of 0 is unknown and takes any.
[[nodiscard]] WindowStart ChooseWindowStart(const WindowSettings& remembered, bool fullscreenOption,
                                            int scaleOption, int fittingScale, int usableWidth,
                                            int usableHeight);

}  // namespace vk::host
