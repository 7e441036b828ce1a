#pragma once
// The full-screen pictures the menu opens: decoded from the archive straight into video
// memory behind a dark screen, then shown in their own colours. The three
// views differ in what follows.

#include <cstdint>

#include "display/pcx_stream.h"

namespace vk {
class Program;
}

namespace vk::menu {

// The timed view's wait: nine times 23 retraces, with a look at the mouse
// buttons after each.
inline constexpr int kTimedViewWaits = 9;

class PictureViews {
 public:
  explicit PictureViews(Program& program);

  // Until one event, then the menu screen is rebuilt and faded in.
  void ShowPictureWaiting(uint32_t archiveOffset);
  // For 207 retraces at most, or until a mouse button is down; then faded
  // out and back in the 640 x 480 mode, the screen left black.
  void ShowPictureTimed(uint32_t archiveOffset);
  // Left on the screen as it is (the music menu's backdrop).
  void ShowPictureBackdrop(uint32_t archiveOffset);

 private:
  void DrawPicture(uint32_t archiveOffset, bool clickAnywhere);
  void DecodePiece(uint32_t archiveOffset);
  void HideMouseCursor();

  Program& program_;
  display::PcxBlockWriter writer_;
};

}  // namespace vk::menu
