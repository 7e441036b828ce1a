#pragma once
// A log of what the window host did and when, for measuring latency from
// outside: every input event as SDL delivered it, every frame presented,
// and the audio underruns so far. One event a line, each starting with the
// wall clock in microseconds since the epoch (so a script can set it beside
// its own clock):
//
//   T start                   the host is up
//   T move X Y                the pointer, in logical pixels
//   T down left|right         a mouse button pressed; `up` released
//   T key SCANCODE            a key pressed (SDL's scancode)
//   T frame WxH HASH PALETTE lit|dark retrace|early N
//                             a frame presented: the mode's size, its pixels
//                             and palette hashed, its palette alone hashed;
//                             dark when no pixel has any colour; shown at
//                             the first look in retrace period N of the
//                             mode (counted from the host's start), or early,
//                             at an input poll later in period N
//   T underruns N             the audio underruns so far, when it grew
//   T end underruns N         the host ends
//
// The time of a frame is taken when the present returns; the hash is made
// after that, so tracing costs the measured latencies nothing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/machine_io.h"

namespace vk::host {

// The frame's pixels and palette in one 64-bit FNV-1a hash, and the palette
// alone.
[[nodiscard]] uint64_t FrameHash(const platform::Frame& frame);
[[nodiscard]] uint64_t PaletteHash(const platform::Frame& frame);
// Whether any pixel shows a colour other than black.
[[nodiscard]] bool FrameLit(const platform::Frame& frame);

// When in the retrace periods of the mode a frame was presented.
struct FramePace {
  uint64_t period = 0;
  bool early = false;
};

class FrameTrace {
 public:
  // Throws HostError when the file cannot be made.
  explicit FrameTrace(const std::filesystem::path& file);
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  [[nodiscard]] static uint64_t WallUs();

  void Event(std::string_view what);
  void Frame(uint64_t presentedUs, const platform::Frame& frame, FramePace pace);
  // Logs `count` when it differs from the last count logged.
  void Underruns(uint64_t count);

 private:
  void Line(uint64_t us, std::string_view what);

  std::ofstream out_;
  uint64_t underruns_ = 0;
};

}  // namespace vk::host
