#include "menu/music_menu.h"

#include "menu/hit_test.h"
#include "services/mouse_calls.h"

namespace vk::menu {

namespace {

constexpr int kChoiceAreaBottom = 420;  // below it only the exit band answers
constexpr int kMusicOffRow = 9;
constexpr int kModule1Row = 10;
constexpr int kModule2Row = 11;
constexpr int kExitBandLeft = 370;
constexpr int kExitBandRight = 445;

}  // namespace

MusicMenuHit MusicMenuHitAt(int x, int y) {
  if (y < kChoiceAreaBottom) {
    const EventCode event = MapTitleArea(x, y);
    if (event.code == kTitleEvent) {
      if (event.row == kMusicOffRow) return MusicMenuHit::kMusicOff;
      if (event.row == kModule1Row) return MusicMenuHit::kModule1;
      if (event.row == kModule2Row) return MusicMenuHit::kModule2;
    }
  }
  if (x >= kExitBandLeft && x <= kExitBandRight) return MusicMenuHit::kClose;
  return MusicMenuHit::kNothing;
}

// Polls until exactly one button is down; its bits. `released` is set when
// a poll on the way saw no button down.
uint16_t MusicMenu::WaitForClick(bool& released) {
  for (;;) {
    const uint16_t buttons = pointer_.UpdatePointer() & services::kMouseButtonBits;
    if (buttons == kLeftButton || buttons == kRightButton) return buttons;
    if (buttons == 0) released = true;
  }
}

void MusicMenu::SwitchTo(const char* moduleFile) {
  if (music_.musicPlaying != 0) music_.StopMusic();
  music_.StartModule(moduleFile);
  music_.musicPlaying = 1;
}

void MusicMenu::Show() {
  flags_.saveUnderInvalid = true;
  background_.RedrawBackground();
  pictureViews_.ShowPictureBackdrop(issue_.resources.musicMenuPicture);
  // A choice counts once a press: held on, it would restart its module on
  // every poll, each time after a second's fade. Another choice under the
  // same press, or the same one after letting go, counts again.
  MusicMenuHit heldChoice = MusicMenuHit::kNothing;
  for (;;) {
    bool released = false;
    flags_.lastClickButton = WaitForClick(released);
    if (released) heldChoice = MusicMenuHit::kNothing;
    const MusicMenuHit hit = MusicMenuHitAt(pointer_.X(), pointer_.Y());
    if (hit == heldChoice && hit != MusicMenuHit::kClose) continue;
    if (hit != MusicMenuHit::kClose) heldChoice = hit;
    switch (hit) {
      case MusicMenuHit::kMusicOff:
        if (music_.musicPlaying != 0) {
          music_.StopMusic();
          music_.musicPlaying = 0;
        }
        break;
      case MusicMenuHit::kModule1:
        SwitchTo(music::kModule1File);
        break;
      case MusicMenuHit::kModule2:
        SwitchTo(music::kModule2File);
        break;
      case MusicMenuHit::kClose:
        while ((services::ReadMouse(pc_).buttons & services::kMouseButtonBits) == flags_.lastClickButton) {
        }
        menuPage_.RebuildMenuScreen();
        return;
      case MusicMenuHit::kNothing:
        break;
    }
  }
}

}  // namespace vk::menu
