#pragma once
// A display that goes away under the window (its X server killed, say) is a
// host failure like any other: Xlib's own handler would print its text and
// exit on the spot, with files half written. The watch lets Xlib mark the
// connection dead and return instead, so that the SDL call under way comes
// back and the host can end the run in order.

#include <SDL.h>

#include <string>

namespace vk::host {

class X11DisplayWatch {
 public:
  // Watches the display of `window` when SDL drew it through X11;
  // otherwise does nothing.
  explicit X11DisplayWatch(SDL_Window* window);
  ~X11DisplayWatch();
  X11DisplayWatch(const X11DisplayWatch&) = delete;
  X11DisplayWatch& operator=(const X11DisplayWatch&) = delete;

  [[nodiscard]] bool DisplayLost() const;
  // The line that tells the user.
  [[nodiscard]] std::string LossMessage() const;
};

}  // namespace vk::host
