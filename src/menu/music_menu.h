#pragma once
// The music menu: a full-screen picture on which a click switches the music
// off or picks one of the two modules, and the exit band closes it.

#include <cstdint>

namespace vk {
class Program;
}

namespace vk::menu {

enum class MusicMenuHit : uint8_t { kNothing, kMusicOff, kModule1, kModule2, kClose };

// What a click at pixel (x, y) of the music-menu screen means: rows 9-11 of
// the left title column above y 420, else the band x 370..445 at any height.
[[nodiscard]] MusicMenuHit MusicMenuHitAt(int x, int y);

// Shows the music menu until the exit band is clicked and let go; returns
// with the menu screen of the current page rebuilt. A choice acts once for
// each press of the button. Reads only the mouse: keys wait in the keyboard
// buffer for whoever reads next.
void MusicMenu(Program& program);

}  // namespace vk::menu
