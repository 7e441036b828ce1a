#include "host/sdl/x11_display_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

// Xlib has one I/O error handler for the process, so the display it watches
// is one for the process too.
std::atomic<Display*> watchedDisplay{nullptr};
std::atomic<bool> displayLost{false};
XIOErrorHandler xlibIoHandler = nullptr;
char displayName[256] = "";

std::string MessageFor(const char* name) {
  return std::string("lost the connection to the X display ") + name + " (its server ended or went away)";
}

int OnIoError(Display* display) {
  if (display == watchedDisplay.load()) {
    displayLost = true;
    return 0;  // then to OnIoExit
  }
  // A connection of SDL's own that the watch cannot reach (it opens a second
  // one for wake-ups): the exit Xlib would make, with our line and code. No
  // file of the program's is touched: an unfinished one stays a temporary,
  // which the next start removes.
  const std::string line = MessageFor(displayName) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(kHostFailureExitCode);
}

// Returning marks the connection dead: every later call on it returns at once.
void OnIoExit(Display* /*display*/, void* /*data*/) {}

}  // namespace

X11DisplayWatch::X11DisplayWatch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  std::strncpy(displayName, DisplayString(display), sizeof displayName - 1);
  displayLost = false;
  watchedDisplay = display;
  XSetIOErrorExitHandler(display, OnIoExit, nullptr);
  xlibIoHandler = XSetIOErrorHandler(OnIoError);
}

X11DisplayWatch::~X11DisplayWatch() {
  // A lost display keeps the watch's handlers: nothing closes it now.
  if (watchedDisplay.load() == nullptr || displayLost.load()) return;
  watchedDisplay = nullptr;
  XSetIOErrorHandler(xlibIoHandler);
}

bool X11DisplayWatch::DisplayLost() const {
  return displayLost.load();
}

std::string X11DisplayWatch::LossMessage() const {
  return MessageFor(displayName);
}

}  // namespace vk::host
