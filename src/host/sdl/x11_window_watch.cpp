#include "host/sdl/x11_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace vk::host {
namespace {

// Xlib has one error handler for the process, so the window it watches is
// one for the process too.
std::atomic<Display*> watchedDisplay{nullptr};
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> windowGone{false};
XErrorHandler xlibHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long window = watchedWindow.load();
  // Once the window is gone, what SDL still asks of it fails too.
  if (window != 0 && (error->resourceid == window || windowGone.load())) {
    windowGone = true;
    return 0;
  }
  return xlibHandler(display, error);
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // Xlib's own handler (which reports and exits) for every other error; it
  // comes back from the call that takes its place. SDL's safety net in front
  // of it only restores a changed video mode, which this host never makes.
  XSetErrorHandler(nullptr);
  xlibHandler = XSetErrorHandler(OnXError);
  windowGone = false;
  watchedWindow = info.info.x11.window;
  watchedDisplay = info.info.x11.display;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11WindowWatch::~X11WindowWatch() {
  Display* display = watchedDisplay.exchange(nullptr);
  if (display == nullptr) return;
  // The errors of destroying a window that is gone already arrive here.
  XSync(display, False);
  // A gone window's errors may still come on SDL's other connection as it
  // closes; a window of ours that was not gone is no concern of Xlib's now.
  if (!windowGone.load()) watchedWindow = 0;
}

void X11WindowWatch::Handle(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == watchedWindow.load()) windowGone = true;
}

bool X11WindowWatch::WindowGone() const {
  return watchedWindow.load() != 0 && windowGone.load();
}

}  // namespace vk::host
