/*
 * Draws a full-screen picture with the display off, then waits for an event, waits a limited time
 * or returns at once. The three public methods share DrawPicture, which freezes the pointer and
 * marks its saved pixels stale; each lifts the freeze as its last step. One block writer serves
 * every picture and is reset before each.
 */
#include "menu/picture_views.h"

#include <string>

#include "archive/dcl/explode.h"
#include "display/banks.h"
#include "display/video_mode.h"
#include "main/program.h"
#include "services/mouse_calls.h"

namespace vk::menu {

namespace {

// With 64 KB banks, five cover 327,680 bytes. A 640 x 480 screen at a byte a pixel needs 307,200,
// more than the 262,144 of four.
constexpr uint32_t kFrameBanks = 5;

}  // namespace

PictureViews::PictureViews(Program& program) : program_(program), writer_(program.banks, program.videoMode) {}

void PictureViews::ShowPictureWaiting(uint32_t archiveOffset) {
  DrawPicture(archiveOffset, true);
  HideMouseCursor();
  // DrawPicture has set clickAnywhere, so a click at any spot ends this wait.
  program_.input.ReadEvent();
  program_.menuPage.RebuildMenuScreen();
  program_.pointerFlags.clickAnywhere = false;
  program_.pointerFlags.pointerFrozen = false;
}

void PictureViews::ShowPictureTimed(uint32_t archiveOffset) {
  DrawPicture(archiveOffset, true);
  // The buttons are looked at only between waits, so one must still be down when a wait ends to
  // cut the view short.
  for (int wait = 0; wait < kTimedViewWaits; ++wait) {
    program_.retrace.WaitFrames();
    if ((services::ReadMouse(program_.pc).buttons & services::kMouseButtonBits) != 0) break;
  }
  program_.palettes.ReadDacPalette();
  program_.fades.FadeOut();
  program_.videoMode.SetVideoMode(display::kResolution640x480);
  program_.pointerFlags.clickAnywhere = false;
  program_.pointerFlags.pointerFrozen = false;
}

void PictureViews::ShowPictureBackdrop(uint32_t archiveOffset) {
  DrawPicture(archiveOffset, false);
  HideMouseCursor();
  program_.pointerFlags.pointerFrozen = false;
}

void PictureViews::DrawPicture(uint32_t archiveOffset, bool clickAnywhere) {
  program_.pointerFlags.pointerFrozen = true;
  program_.palettes.UseMenuPalette();
  program_.fades.FadeOut();
  program_.videoMode.ScreenOff();
  writer_.Reset();
  // Set but not cleared here: the backdrop passes false and leaves the flag as it was, while the
  // other two views clear it when they finish.
  if (clickAnywhere) program_.pointerFlags.clickAnywhere = true;
  for (uint32_t bank = 0; bank < kFrameBanks; ++bank)
    program_.banks.FillInBank(bank, 0, 0, display::kBankBytes);

  DecodePiece(archiveOffset);

  // The writer has the picture's colours only after the whole piece has passed through it, so they
  // are set between decoding and switching the display on.
  program_.palettes.SetDacPalette(writer_.DacPalette());
  if (writer_.State().clearBelow350) {
    program_.banks.ClearLinear(display::kPcxClearFromLine * display::kScreenWidth,
                               kFrameBanks * display::kBankBytes);
  }
  program_.videoMode.ScreenOn();
  program_.pointerFlags.saveUnderInvalid = true;
}

void PictureViews::DecodePiece(uint32_t archiveOffset) {
  archive::Archive& archive = program_.archive;
  archive.OpenPiece(archiveOffset);
  const int result = archive.ExplodePiece([this](std::span<const uint8_t> block) { writer_.Write(block); });
  // Closed before the result is looked at, so a failed decode closes the piece too.
  archive.ClosePiece();
  const std::string piece = "the picture at archive offset " + std::to_string(archiveOffset);
  if (result != dcl::ExplodeOk) {
    program_.Fail(piece + " does not decode: " +
                  std::string(dcl::ExplodeResultName(static_cast<dcl::ExplodeResult>(result))));
  }
  // A piece can unpack without error and still end too early, hence the second check.
  if (!writer_.Complete()) program_.Fail(piece + " is too short for its header and palette");
}

void PictureViews::HideMouseCursor() {
  services::CallMouse(program_.pc, services::kMouseHideCursor);
}

}  // namespace vk::menu
