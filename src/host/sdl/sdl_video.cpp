#include "host/sdl/sdl_video.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/common/host_error.h"
#include "host/common/window_start.h"
#include "host/sdl/window_icon.h"

namespace vk::host {
namespace {

constexpr int kMaxDefaultScale = 3;
// Room for a title bar and borders around the client area.
constexpr int kWindowFrameAllowance = 64;

[[noreturn]] void FailSdl(const char* what) {
  throw HostError(std::string(what) + ": " + SDL_GetError());
}

// Without a display SDL falls back on a driver that draws nowhere; a run
// nobody can see is only right when it was asked for by name.
bool ShowsAWindow() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  return !invisible || SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
}

// Whether a window manager drew a frame around the window.
bool Framed(SDL_Window* window) {
  int top = 0;
  return SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) == 0 && top > 0;
}

}  // namespace

int FittingScale(int usableWidth, int usableHeight) {
  const int byWidth = usableWidth / kLogicalWidth;
  const int byHeight = (usableHeight - kWindowFrameAllowance) / kLogicalHeight;
  return std::clamp(std::min(byWidth, byHeight), 1, kMaxDefaultScale);
}

SdlVideo::SdlVideo(const WindowOptions& options) {
  // SDL 2 reads these from the environment only; a user's own value stays.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, kWindowTitle);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailSdl("cannot start SDL's video");
  if (!ShowsAWindow()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw HostError("no display to open the window on (--headless runs without one)");
  }
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  const WindowStart start =
      ChooseWindowStart(options.remembered, options.fullscreen, options.scale,
                        usable.w > 0 ? FittingScale(usable.w, usable.h) : 1, usable.w, usable.h);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A 640 x 480 picture that changes a few times a second needs no GPU. A GL
  // context costs far more than the whole machine: on Mesa's software
  // rasteriser (Xvfb, machines without a GPU driver) some 90 MB and a thread
  // per core. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
  // environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  windowedSize_ = {start.width, start.height};
  const SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width, start.height};
  SDL_Rect area = windowed;
  if (start.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the display's size and place: with no window manager to do
    // that, SDL would draw for the display into a window of the windowed
    // size (as ToggleFullscreen says).
    coversDisplayItself_ = SDL_GetDisplayBounds(0, &area) == 0;
    if (!coversDisplayItself_) area = windowed;
  }
  window_ = SDL_CreateWindow(kWindowTitle, area.x, area.y, area.w, area.h, flags);
  if (window_ == nullptr) FailSdl("cannot open the window");
  windowWatch_ = std::make_unique<X11WindowWatch>(window_);
  displayWatch_ = std::make_unique<X11DisplayWatch>(window_);
  SetWindowIcon(window_);
  SDL_SetWindowMinimumSize(window_, kLogicalWidth, kLogicalHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) FailSdl("cannot draw into the window");
  SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

SdlVideo::~SdlVideo() {
  // Closing SDL's video after another client destroyed the window would
  // meet that window's errors once SDL has put Xlib's fatal handler back,
  // and a lost display has nothing left to close: it is left to the
  // process's end, which follows.
  if (MustStayOpen()) return;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  windowWatch_.reset();  // while the display is still open
  displayWatch_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::Show(const platform::Frame& frame) {
  if (!stale_ && frame == shown_) return false;
  stale_ = false;
  shown_ = frame;
  SDL_RenderClear(renderer_);
  if (frame.width > 0 && frame.height > 0 &&
      frame.pixels.size() >= static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height)) {
    Upload(frame);
    // The whole logical area: every mode shows at 4:3.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlVideo::Upload(const platform::Frame& frame) {
  if (texture_ == nullptr || textureWidth_ != frame.width || textureHeight_ != frame.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (texture_ == nullptr) FailSdl("cannot make the screen texture");
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
  }
  std::array<Uint32, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = 0xFF000000u | (Uint32{frame.palette[3 * i]} << 16) |
                 (Uint32{frame.palette[3 * i + 1]} << 8) | Uint32{frame.palette[3 * i + 2]};
  }
  void* locked = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitchBytes) != 0)
    FailSdl("cannot fill the screen texture");
  std::vector<Uint32> row(static_cast<size_t>(frame.width));
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* source = frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    std::transform(source, source + frame.width, row.begin(),
                   [&colours](uint8_t index) { return colours[index]; });
    std::memcpy(static_cast<uint8_t*>(locked) + static_cast<ptrdiff_t>(y) * pitchBytes, row.data(),
                row.size() * sizeof(Uint32));
  }
  SDL_UnlockTexture(texture_);
}

bool SdlVideo::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowSettings SdlVideo::Settings() const {
  SDL_Point size = windowedSize_;
  const bool fullscreen = IsFullscreen();
  if (!fullscreen) SDL_GetWindowSize(window_, &size.x, &size.y);
  WindowSettings settings;
  settings.fullscreen = fullscreen;
  if (size.x >= kMinRememberedWidth && size.y >= kMinRememberedHeight) {
    settings.width = size.x;
    settings.height = size.y;
  }
  return settings;
}

void SdlVideo::ToggleFullscreen() {
  const bool fullscreen = IsFullscreen();
  if (!fullscreen) {
    // Full screen hides the windowed size that the next run should get.
    SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    // With no window manager (nothing framed the window) to carry the
    // switch out, the window stays as it is while SDL draws for the whole
    // display, off-centre and cropped: the window covers the display itself
    // first. A window manager's own frame would make that place wrong on
    // the way back, so it is left to the manager.
    SDL_Rect display{};
    coversDisplayItself_ =
        !Framed(window_) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0;
    if (coversDisplayItself_) {
      SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
  }
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The same on the way back: SDL keeps the full screen's size for the
  // window, and the picture its scale, cropped. The size the window had
  // (and the place, where it covered the display itself) put SDL's idea and
  // the window in line again.
  if (fullscreen) {
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    if (coversDisplayItself_) SDL_SetWindowPosition(window_, windowedPosition_.x, windowedPosition_.y);
  }
  stale_ = true;
}

void SdlVideo::WarpPointer(int x, int y) {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
  int windowX = 0;
  int windowY = 0;
  // The centre of the logical pixel, so the way back lands on the same one.
  SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &windowX,
                            &windowY);
  SDL_WarpMouseInWindow(window_, windowX, windowY);
}

}  // namespace vk::host
