#pragma once
// The music menu: a full-screen picture on which a click switches the music
// off or picks one of the two modules, and the exit band closes it.

#include <cstdint>

#include "archive/background_store.h"
#include "data/issue_data.h"
#include "menu/menu_page.h"
#include "menu/picture_views.h"
#include "menu/pointer.h"
#include "menu/pointer_flags.h"
#include "music/music.h"
#include "platform/api/pc.h"

namespace vk::menu {

enum class MusicMenuHit : uint8_t { kNothing, kMusicOff, kModule1, kModule2, kClose };

// What a click at pixel (x, y) of the music-menu screen means: rows 9-11 of
// the left title column above y 420, else the band x 370..445 at any height.
[[nodiscard]] MusicMenuHit MusicMenuHitAt(int x, int y);

class MusicMenu {
 public:
  MusicMenu(platform::Pc& pc, const data::IssueData& issue, Pointer& pointer, PointerFlags& flags,
            archive::BackgroundStore& background, PictureViews& pictureViews, music::Music& music,
            MenuPage& menuPage)
      : pc_(pc),
        issue_(issue),
        pointer_(pointer),
        flags_(flags),
        background_(background),
        pictureViews_(pictureViews),
        music_(music),
        menuPage_(menuPage) {}

  // Shows the music menu until the exit band is clicked and let go; returns
  // with the menu screen of the current page rebuilt. A choice acts once for
  // each press of the button. Reads only the mouse: keys wait in the keyboard
  // buffer for whoever reads next.
  void Show();

 private:
  uint16_t WaitForClick(bool& released);
  void SwitchTo(const char* moduleFile);

  platform::Pc& pc_;
  const data::IssueData& issue_;
  Pointer& pointer_;
  PointerFlags& flags_;
  archive::BackgroundStore& background_;
  PictureViews& pictureViews_;
  music::Music& music_;
  MenuPage& menuPage_;
};

}  // namespace vk::menu
