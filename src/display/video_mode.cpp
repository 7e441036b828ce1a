#include "display/video_mode.h"

#include "main/program.h"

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

constexpr uint16_t kRefreshControl = 0x1200;  // AL 0 on, 1 off
constexpr uint8_t kRefreshSubfunction = 0x36;

}  // namespace

void VideoMode::SetVideoMode(uint8_t resolution) {
  const Banks& banks = program_.banks;
  platform::Registers r;
  if (banks.ChipsetId() == kChipsetEverex) {
    r.ax = kEverexSetMode;
    r.SetBl(resolution == kResolution800x600 ? kEverex800Mode : kEverex640Mode);
  } else if (banks.ChipsetId() == kChipsetS3) {
    r.ax = resolution == kResolution800x600 ? kS3Mode800x600 : kS3Mode640x480;
  } else {
    const ModeWords& words = banks.ModeWordsInUse();
    if (resolution == kResolution640x400) {
      r.ax = words.mode640x400;
      r.bx = kVesaMode640x400;
    } else if (resolution == kResolution800x600) {
      r.ax = words.mode800x600;
      r.bx = kVesaMode800x600;
    } else {
      r.ax = words.mode640x480;
      r.bx = kVesaMode640x480;
    }
  }
  program_.pc.VideoBios(r);
  program_.banks.MarkScreenCleared();
}

void VideoMode::SetBiosMode(uint8_t mode) {
  platform::Registers r;
  r.ax = mode;
  program_.pc.VideoBios(r);
}

void VideoMode::ScreenOff() {
  platform::Registers r;
  r.ax = kRefreshControl | 1;
  r.SetBl(kRefreshSubfunction);
  program_.pc.VideoBios(r);
}

void VideoMode::ScreenOn() {
  platform::Registers r;
  r.ax = kRefreshControl;
  r.SetBl(kRefreshSubfunction);
  program_.pc.VideoBios(r);
}

}  // namespace vk::display
