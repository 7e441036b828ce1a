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
#include "display/retrace.h"
#include "display/text_renderer.h"
#include "display/video_mode.h"
#include "main/menu_loop.h"
#include "menu/buttons.h"
#include "menu/input.h"
#include "menu/menu_page.h"
#include "menu/music_menu.h"
#include "menu/picture_views.h"
#include "menu/pointer.h"
#include "menu/pointer_flags.h"
#include "menu/save_mode.h"
#include "music/music.h"
#include "platform/api/pc.h"
#include "platform/api/termination.h"
#include "reader/article_loader.h"
#include "reader/inline_pictures.h"
#include "reader/text_viewer.h"
#include "services/program_end.h"

namespace vk {

inline constexpr int kFailureExitCode = 2;

class Program final : public services::ProgramEnd {
 public:
  Program(platform::Pc& pc, const data::IssueData& issue);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts in the original's order and runs the menu; ends only through
  // Shutdown, Fail or ExitAtOnce.
  [[noreturn]] void Run();
  // Shutdown, Fail and ExitAtOnce come from ProgramEnd. Fail is what the
  // original ended silently through Shutdown: the same screen behaviour,
  // then one line on standard error and exit code kFailureExitCode.

  platform::Pc& pc;
  const data::IssueData& issue;

  // Subsystems are members here, each given what it uses; the main loop,
  // which opens every screen, takes the whole program.
  display::Banks banks{pc};
  display::Palettes palettes{pc};
  display::Retrace retrace{pc};
  display::VideoMode videoMode{pc, banks};
  display::Fades fades{pc, palettes, banks};
  display::TextRenderer text{issue, banks};
  archive::Archive archive{pc, issue, *this};
  archive::BackgroundStore backgroundStore{pc, issue, archive, banks, *this};
  music::Music music{pc};
  menu::PointerFlags pointerFlags;
  menu::Pointer pointer{pc, issue, banks, pointerFlags};
  menu::Buttons buttons{issue, banks};
  menu::Input input{pc, pointer, buttons, pointerFlags, *this};
  menu::MenuPage menuPage{palettes, fades, videoMode, text, backgroundStore, buttons, input, pointerFlags};
  menu::PictureViews pictureViews{pc,      archive, banks,    videoMode,    palettes, fades,
                                  retrace, input,   menuPage, pointerFlags, *this};
  menu::MusicMenu musicMenu{pc, issue, pointer, pointerFlags, backgroundStore, pictureViews, music, menuPage};
  menu::SaveMode saveMode{pc, issue, archive, retrace, input, pointer, menuPage};
  reader::ArticleLoader articleLoader{pc, archive, *this};
  reader::TextViewer textViewer{input,         pointerFlags,    menuPage, musicMenu,
                                articleLoader, backgroundStore, text,     *this};
  reader::InlinePictures inlinePictures{issue, banks, articleLoader, textViewer};
  MenuLoop menuLoop{*this};

 private:
  [[noreturn]] void EndInOrder() override;
  [[noreturn]] void EndWithFailure(std::string_view what) override;
  [[noreturn]] void EndAtOnce(int code) override;
  // Shutdown's steps before the exit: the fade, the music, the extended
  // memory and the text mode, all of them even when the window is closed
  // during the fade.
  void CloseDown();
  void CloseDownSteps();
};

}  // namespace vk
