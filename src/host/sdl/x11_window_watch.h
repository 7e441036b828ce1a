#pragma once
// A window that another X client destroys (xdotool windowclose, say) ends the
// program as closing it does. Xlib's own error handler would end the process
// at the first request naming the window that is gone; the watch notes the
// window's end instead, from its DestroyNotify or from such an error, and
// lets every later error about it pass, so the host can end in order.

#include <SDL.h>

namespace vk::host {

class X11WindowWatch {
 public:
  // Watches `window` when SDL drew it through X11; otherwise does nothing.
  explicit X11WindowWatch(SDL_Window* window);
  // To be ended after the window, before SDL closes the display and puts
  // Xlib's handler back: what is left to say about the window is said then.
  ~X11WindowWatch();
  X11WindowWatch(const X11WindowWatch&) = delete;
  X11WindowWatch& operator=(const X11WindowWatch&) = delete;

  // An event of the window system that SDL passes on (SDL_SYSWMEVENT).
  void Handle(const SDL_SysWMmsg* message);
  [[nodiscard]] bool WindowGone() const;
};

}  // namespace vk::host
