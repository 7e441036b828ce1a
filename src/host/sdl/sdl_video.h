#pragma once
// The window: the machine's frame at 640 x 480 logical pixels, every mode
// stretched to that 4:3 area, scaled by whole numbers with nearest
// filtering.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/common/window_settings.h"
#include "host/sdl/x11_display_watch.h"
#include "host/sdl/x11_window_watch.h"
#include "platform/machine_io.h"

namespace vk::host {

inline constexpr int kLogicalWidth = 640;
inline constexpr int kLogicalHeight = 480;
inline constexpr const char* kWindowTitle = "VELKOR DISK NEWS#04";
// The window's class (X11) or app id (Wayland): desktops match it to the
// menu entry of that name, vk04.desktop, and show that entry's icon.
inline constexpr const char* kWindowClass = "vk04";

struct WindowOptions {
  bool fullscreen = false;
  int scale = 0;                // client pixels per logical pixel; 0: what fits the desktop
  WindowSettings remembered{};  // what the last run left, below the options
};

// The largest whole scale, at most 3, at which a window with its frame fits
// into a desktop area of usableWidth x usableHeight; at least 1.
[[nodiscard]] int FittingScale(int usableWidth, int usableHeight);

class SdlVideo {
 public:
  // Throws HostError when no window can be made.
  explicit SdlVideo(const WindowOptions& options);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Shows `frame` if it differs from the one shown, or always after the
  // window was exposed, resized or switched; true when it presented.
  bool Show(const platform::Frame& frame);
  void ToggleFullscreen();
  // The next Show presents even an unchanged frame.
  void Invalidate() { stale_ = true; }
  // Whether the window needs the frame again (exposed, resized, switched).
  [[nodiscard]] bool Stale() const { return stale_; }
  // Logical pixel -> window pixel, and the pointer moved there (only while
  // the window has the keyboard focus: it never grabs a pointer from
  // elsewhere).
  void WarpPointer(int x, int y);
  // The windowed size and the full-screen state, for the next run.
  [[nodiscard]] WindowSettings Settings() const;
  // Whether another client destroyed the window; SDL_SYSWMEVENTs tell it.
  [[nodiscard]] bool WindowGone() const { return windowWatch_->WindowGone(); }
  void HandleSystemEvent(const SDL_SysWMmsg* message) { windowWatch_->Handle(message); }
  // Whether the display went away under the window; then every SDL call on
  // it returns at once, and DisplayLossMessage says what happened.
  [[nodiscard]] bool DisplayLost() const { return displayWatch_->DisplayLost(); }
  [[nodiscard]] std::string DisplayLossMessage() const { return displayWatch_->LossMessage(); }
  // Whether SDL's video must be left open to the process's end, as after
  // either of those.
  [[nodiscard]] bool MustStayOpen() const { return WindowGone() || DisplayLost(); }

 private:
  void Upload(const platform::Frame& frame);
  [[nodiscard]] bool IsFullscreen() const;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<X11WindowWatch> windowWatch_;
  std::unique_ptr<X11DisplayWatch> displayWatch_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  SDL_Point windowedSize_{};  // the size the window has when it is not full screen
  SDL_Point windowedPosition_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};  // and its place
  bool coversDisplayItself_ = false;  // full screen, with no window manager to make it so
  platform::Frame shown_;
  bool stale_ = true;
};

}  // namespace vk::host
