#pragma once
// The full-screen pictures the menu opens: decoded from the archive straight into video
// memory behind a dark screen, then shown in their own colours. The three
// views differ in what follows.

#include <cstdint>

#include "archive/archive.h"
#include "display/banks.h"
#include "display/fades.h"
#include "display/palette.h"
#include "display/pcx_stream.h"
#include "display/retrace.h"
#include "display/video_mode.h"
#include "menu/input.h"
#include "menu/menu_page.h"
#include "menu/pointer_flags.h"
#include "platform/api/pc.h"
#include "services/program_end.h"

namespace vk::menu {

// The timed view's wait: nine times 23 retraces, with a look at the mouse
// buttons after each.
inline constexpr int kTimedViewWaits = 9;

class PictureViews {
 public:
  PictureViews(platform::Pc& pc, archive::Archive& archive, display::Banks& banks,
               display::VideoMode& videoMode, display::Palettes& palettes, display::Fades& fades,
               display::Retrace& retrace, Input& input, MenuPage& menuPage, PointerFlags& flags,
               services::ProgramEnd& end);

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

  platform::Pc& pc_;
  archive::Archive& archive_;
  display::Banks& banks_;
  display::VideoMode& videoMode_;
  display::Palettes& palettes_;
  display::Fades& fades_;
  display::Retrace& retrace_;
  Input& input_;
  MenuPage& menuPage_;
  PointerFlags& flags_;
  services::ProgramEnd& end_;
  display::PcxBlockWriter writer_;
};

}  // namespace vk::menu
