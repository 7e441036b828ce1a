/*
 * Polls the mouse and keyboard in turn until either answers, and rebuilds the menu display with
 * the pointer frozen throughout.
 */
#include "menu/menu_screen.h"

#include "main/program.h"

namespace vk::menu {

namespace {

constexpr uint16_t kMouseReadState = 3;
constexpr uint16_t kKeyWaiting = 0x0100;
constexpr uint16_t kReadKey = 0x0000;

}  // namespace

void MenuScreen::WaitForEvent() {
  platform::Pc& pc = program_.pc;
  for (;;) {
    platform::Registers mouse;
    mouse.ax = kMouseReadState;
    pc.MouseDriver(mouse);
    // The button level is tested, so a button still held from an earlier click ends the wait at
    // once.
    if ((mouse.bx & 0x03) != 0) return;
    platform::Registers key;
    key.ax = kKeyWaiting;
    pc.KeyboardBios(key);
    if (!key.zero) {
      // The check leaves the key queued; reading it here keeps it from the next reader.
      key.ax = kReadKey;
      pc.KeyboardBios(key);
      return;
    }
  }
}

void MenuScreen::RebuildMenuScreen() {
  PointerFlags& flags = program_.pointerFlags;
  flags.pointerFrozen = true;
  program_.palettes.ReadDacPalette();
  program_.fades.FadeOut();
  program_.videoMode.SetVideoMode(display::kResolution640x480);
  program_.videoMode.ScreenOff();
  // The pixels saved under the pointer belong to the old screen, so its next move must not put
  // them back.
  flags.saveUnderInvalid = true;
  program_.backgroundStore.RedrawBackground();
  program_.palettes.UseMenuPalette();
  program_.videoMode.ScreenOn();
  program_.fades.FadeIn();
  flags.pointerFrozen = false;
}

}  // namespace vk::menu
