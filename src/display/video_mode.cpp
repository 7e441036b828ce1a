/*
 * Chooses the AX and BX values for a mode set and passes them to the BIOS services. Two chipsets
 * have their own values here, while the others take the mode words that Banks holds.
 */
#include "display/video_mode.h"

#include "services/bios_calls.h"

namespace vk::display {

namespace {

constexpr uint8_t kChipsetEverex = 12;
constexpr uint8_t kChipsetS3 = 16;

constexpr uint16_t kEverexSetMode = 0x0070;
constexpr uint8_t kEverex640Mode = 0x30;
constexpr uint8_t kEverex800Mode = 0x31;
constexpr uint16_t kS3Mode640x480 = 0x0069;
constexpr uint16_t kS3Mode800x600 = 0x006B;

// The VESA mode numbers that travel in BX beside every mode word.
constexpr uint16_t kVesaMode640x400 = 0x0100;
constexpr uint16_t kVesaMode640x480 = 0x0101;
constexpr uint16_t kVesaMode800x600 = 0x0103;

}  // namespace

void VideoMode::SetVideoMode(uint8_t resolution) {
  const Banks& banks = banks_;
  uint16_t ax = 0;
  uint16_t bx = 0;
  if (banks.ChipsetId() == kChipsetEverex) {
    ax = kEverexSetMode;
    // AX is the same for every resolution on this chipset; the mode itself travels in BX.
    bx = resolution == kResolution800x600 ? kEverex800Mode : kEverex640Mode;  // in BL
  } else if (banks.ChipsetId() == kChipsetS3) {
    // BX stays 0, and a request for 640 x 400 gets the 640 x 480 mode.
    ax = resolution == kResolution800x600 ? kS3Mode800x600 : kS3Mode640x480;
  } else {
    const ModeWords& words = banks.ModeWordsInUse();
    if (resolution == kResolution640x400) {
      ax = words.mode640x400;
      bx = kVesaMode640x400;
    } else if (resolution == kResolution800x600) {
      ax = words.mode800x600;
      bx = kVesaMode800x600;
    } else {
      // Any code other than 1 or 3 ends up here.
      ax = words.mode640x480;
      bx = kVesaMode640x480;
    }
  }
  services::SetMode(pc_, ax, bx);
  // SetBiosMode makes no such mark.
  banks_.MarkScreenCleared();
}

void VideoMode::SetBiosMode(uint8_t mode) {
  services::SetMode(pc_, mode);
}

void VideoMode::ScreenOff() {
  services::SetRefresh(pc_, false);
}

void VideoMode::ScreenOn() {
  services::SetRefresh(pc_, true);
}

}  // namespace vk::display
