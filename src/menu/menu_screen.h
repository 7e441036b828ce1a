#pragma once
// The menu screen as the full-screen pictures hand back to it.
//
// For now this holds only the display's share: the input decoder, the header
// line, the titles of the current page and the button row come with the
// menu's own code, which replaces these two calls.

namespace vk {
class Program;
}

namespace vk::menu {

class MenuScreen {
 public:
  explicit MenuScreen(Program& program) : program_(program) {}

  // One event, whatever it is. Stands in for ReadEvent: a mouse button down
  // or a key.
  void WaitForEvent();
  // The menu screen built behind a dark display and faded in. Stands in for
  // RebuildMenuScreen: mode, background and the MenuPalette fade, without
  // the mouse set-up, the header, the titles and the buttons.
  void RebuildMenuScreen();

 private:
  Program& program_;
};

}  // namespace vk::menu
