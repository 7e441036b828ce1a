#include "menu/music_menu.h"

#include "main/program.h"
#include "menu/hit_test.h"
#include "menu/mouse_calls.h"

namespace vk::menu {

namespace {

constexpr int kChoiceAreaBottom = 420;  // below it only the exit band answers
constexpr int kMusicOffRow = 9;
constexpr int kModule1Row = 10;
constexpr int kModule2Row = 11;
constexpr int kExitBandLeft = 370;
constexpr int kExitBandRight = 445;

// Polls until exactly one button is down; its bits.
uint16_t WaitForClick(Program& program) {
  for (;;) {
    const uint16_t buttons = program.pointer.UpdatePointer() & kMouseButtonBits;
    if (buttons == kLeftButton || buttons == kRightButton) return buttons;
  }
}

void SwitchTo(Program& program, const char* moduleFile) {
  music::Music& music = program.music;
  if (music.musicPlaying != 0) music.StopMusic();
  music.StartModule(moduleFile);
  music.musicPlaying = 1;
}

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

void MusicMenu(Program& program) {
  program.pointerFlags.saveUnderInvalid = true;
  program.backgroundStore.RedrawBackground();
  program.pictureViews.ShowPictureBackdrop(program.issue.resources.musicMenuPicture);
  for (;;) {
    program.pointerFlags.lastClickButton = WaitForClick(program);
    // No wait for the release: a held button acts again on every poll.
    switch (MusicMenuHitAt(program.pointer.X(), program.pointer.Y())) {
      case MusicMenuHit::kMusicOff:
        if (program.music.musicPlaying != 0) {
          program.music.StopMusic();
          program.music.musicPlaying = 0;
        }
        break;
      case MusicMenuHit::kModule1:
        SwitchTo(program, music::kModule1File);
        break;
      case MusicMenuHit::kModule2:
        SwitchTo(program, music::kModule2File);
        break;
      case MusicMenuHit::kClose:
        while ((ReadMouse(program.pc).buttons & kMouseButtonBits) == program.pointerFlags.lastClickButton) {
        }
        program.menuPage.RebuildMenuScreen();
        return;
      case MusicMenuHit::kNothing:
        break;
    }
  }
}

}  // namespace vk::menu
