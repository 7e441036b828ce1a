/*
 * Shows an archive picture full screen and hands the display back in one of three ways. Each view
 * goes through DrawPicture, which freezes the pointer, darkens the screen and streams the unpacked
 * blocks through one reused writer into video memory. The views lift the freeze themselves, so a
 * new view has to do so too.
 */
#include "menu/picture_views.h"

#include <string>

#include "archive/dcl/explode.h"
#include "display/banks.h"
#include "display/video_mode.h"
#include "services/mouse_calls.h"

namespace vk::menu {

namespace {

constexpr uint32_t kFrameBanks = 5;

}  // namespace

PictureViews::PictureViews(platform::Pc& pc, archive::Archive& archive, display::Banks& banks,
                           display::VideoMode& videoMode, display::Palettes& palettes, display::Fades& fades,
                           display::Retrace& retrace, Input& input, MenuPage& menuPage, PointerFlags& flags,
                           services::ProgramEnd& end)
    : pc_(pc),
      archive_(archive),
      banks_(banks),
      videoMode_(videoMode),
      palettes_(palettes),
      fades_(fades),
      retrace_(retrace),
      input_(input),
      menuPage_(menuPage),
      flags_(flags),
      end_(end),
      writer_(banks, videoMode) {}

// The event's code is ignored: whatever ReadEvent reports closes the picture. clickAnywhere has to
// stay set until then, so that a click counts wherever it lands.
void PictureViews::ShowPictureWaiting(uint32_t archiveOffset) {
  DrawPicture(archiveOffset, true);
  HideMouseCursor();
  input_.ReadEvent();
  menuPage_.RebuildMenuScreen();
  flags_.clickAnywhere = false;
  flags_.pointerFrozen = false;
}

void PictureViews::ShowPictureTimed(uint32_t archiveOffset) {
  DrawPicture(archiveOffset, true);
  // The buttons are looked at only between waits, so a press that begins and ends within one wait
  // goes unnoticed.
  for (int wait = 0; wait < kTimedViewWaits; ++wait) {
    retrace_.WaitFrames();
    if ((services::ReadMouse(pc_).buttons & services::kMouseButtonBits) != 0) break;
  }
  // DrawPicture had selected the menu palette; reading the DAC back lets the fade start from the
  // picture's own colours.
  palettes_.ReadDacPalette();
  fades_.FadeOut();
  videoMode_.SetVideoMode(display::kResolution640x480);
  flags_.clickAnywhere = false;
  flags_.pointerFrozen = false;
}

void PictureViews::ShowPictureBackdrop(uint32_t archiveOffset) {
  DrawPicture(archiveOffset, false);
  HideMouseCursor();
  // Unfrozen at once, because the music menu polls the pointer's position over this picture.
  flags_.pointerFrozen = false;
}

void PictureViews::DrawPicture(uint32_t archiveOffset, bool clickAnywhere) {
  flags_.pointerFrozen = true;
  palettes_.UseMenuPalette();
  fades_.FadeOut();
  videoMode_.ScreenOff();
  writer_.Reset();
  // Only ever raised here: passing false leaves the flag as it was.
  if (clickAnywhere) flags_.clickAnywhere = true;
  for (uint32_t bank = 0; bank < kFrameBanks; ++bank) banks_.FillInBank(bank, 0, 0, display::kBankBytes);

  DecodePiece(archiveOffset);

  palettes_.SetDacPalette(writer_.DacPalette());
  if (writer_.State().clearBelow350) {
    banks_.ClearLinear(display::kPcxClearFromLine * display::kScreenWidth, kFrameBanks * display::kBankBytes);
  }
  videoMode_.ScreenOn();
  // The saved patch under the pointer predates the picture; putting it back would stamp old pixels
  // into it.
  flags_.saveUnderInvalid = true;
}

void PictureViews::DecodePiece(uint32_t archiveOffset) {
  archive_.OpenPiece(archiveOffset);
  const int result = archive_.ExplodePiece([this](std::span<const uint8_t> block) { writer_.Write(block); });
  archive_.ClosePiece();
  // Checked after ClosePiece, so the piece is closed on failure too.
  if (result != dcl::ExplodeOk) end_.Fail(archive::UndecodablePiece("the picture", archiveOffset, result));
  if (!writer_.Complete()) {
    end_.Fail(archive::ProgramFileTrouble("the picture at archive offset " + std::to_string(archiveOffset) +
                                          " is too short for its header and palette"));
  }
}

void PictureViews::HideMouseCursor() {
  services::CallMouse(pc_, services::kMouseHideCursor);
}

}  // namespace vk::menu
