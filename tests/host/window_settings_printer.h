/*
 * Lets GoogleTest print both window types in readable form; it finds the overloads by
 * argument-dependent lookup, so they have to stay in the namespace of the types.
 */
#pragma once
// Window settings as a failing expectation shows them.

#include <ostream>

#include "host/common/window_settings.h"
#include "host/common/window_start.h"

namespace vk::host {

// A dash stands for an unset side, as in "{- x -, full screen}".
inline void PrintTo(const WindowSettings& settings, std::ostream* out) {
  *out << "{" << (settings.width ? std::to_string(*settings.width) : "-") << " x "
       << (settings.height ? std::to_string(*settings.height) : "-")
       << (settings.fullscreen ? ", full screen}" : "}");
}

inline void PrintTo(const WindowStart& start, std::ostream* out) {
  *out << "{" << start.width << " x " << start.height << (start.fullscreen ? ", full screen}" : "}");
}

}  // namespace vk::host
