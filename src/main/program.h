#pragma once
// The program: one object that owns every subsystem's state, as the original
// kept one static instance of each. A test makes a fresh one per case.

#include <string_view>

#include "archive/archive.h"
#include "archive/background_store.h"
#include "data/issue_data.h"
#include "display/banks.h"
#include "display/fades.h"
#include "display/palette.h"
#include "display/picture_views.h"
#include "display/retrace.h"
#include "display/text_renderer.h"
#include "display/video_mode.h"
#include "main/menu_loop.h"
#include "menu/buttons.h"
#include "menu/input.h"
#include "menu/menu_page.h"
#include "menu/pointer.h"
#include "menu/pointer_flags.h"
#include "menu/save_mode.h"
#include "music/music.h"
#include "platform/api/pc.h"
#include "platform/api/termination.h"
#include "reader/article_loader.h"
#include "reader/inline_pictures.h"
#include "reader/text_viewer.h"

namespace vk {

inline constexpr int kFailureExitCode = 2;

class Program {
 public:
  Program(platform::Pc& pc, const data::IssueData& issue);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts in the original's order and runs the menu; ends only through
  // Shutdown, Fail or ExitAtOnce.
  [[noreturn]] void Run();
  // The one orderly way out: exit code 0. Never returns.
  [[noreturn]] void Shutdown();
  // What the original ended silently through Shutdown: the same screen
  // behaviour, then one line naming `what` on standard error and exit code
  // kFailureExitCode.
  [[noreturn]] void Fail(std::string_view what);
  // The immediate exit of the start-up checks, after their message: no
  // clean-up. Never returns.
  [[noreturn]] void ExitAtOnce(int code);

  platform::Pc& pc;
  const data::IssueData& issue;

  // Subsystems are members here, each constructed with *this.
  archive::Archive archive{*this};
  archive::BackgroundStore backgroundStore{*this};
  display::Banks banks{*this};
  display::VideoMode videoMode{*this};
  display::Palettes palettes{*this};
  display::Fades fades{*this};
  display::Retrace retrace{*this};
  display::TextRenderer text{*this};
  display::PictureViews pictureViews{*this};
  menu::PointerFlags pointerFlags;
  menu::Pointer pointer{*this};
  menu::Buttons buttons{*this};
  menu::Input input{*this};
  menu::MenuPage menuPage{*this};
  menu::SaveMode saveMode{*this};
  music::Music music{*this};
  reader::ArticleLoader articleLoader{*this};
  reader::TextViewer textViewer{*this};
  reader::InlinePictures inlinePictures{*this};
  MenuLoop menuLoop{*this};

 private:
  // Shutdown's steps before the exit: the fade, the music, the extended
  // memory and the text mode, all of them even when the window is closed
  // during the fade.
  void CloseDown();
  void CloseDownSteps();
};

}  // namespace vk
