// Every page of every article of the demo issue drawn by the program's own
// viewer: each inline picture, where the viewer puts it, stays inside the
// screen's width and above the button row, under the last text line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/banks.h"
#include "display/text_renderer.h"
#include "display/video_mode.h"
#include "main/program.h"
#include "menu/menu_item.h"
#include "reader/inline_pictures.h"
#include "support/issue_file.h"
#include "support/program_machine.h"
#include "vkissue/lib/charset.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kDosClose = 0x3E00;
constexpr int kLastTextRow = 25;

struct Drawn {
  std::string where;  // "title, page n"
  int x, y, width, height;
};

// Each picture as the viewer draws it: read when the program closes the
// archive behind the picture's piece, with the line it stands on still
// the viewer's current one.
std::vector<Drawn> DrawEveryPage() {
  ProgramMachine m;
  fs::copy_file(fs::path(VK_DEMO_FOLDER) / "VK#04.EXE", m.directory.path / "VK#04.EXE");
  Program& program = m.StartWith(IssueOfFile(fs::path(VK_DEMO_FOLDER) / "VK#04.EXE"));
  program.backgroundStore.LoadBackground();
  program.videoMode.SetVideoMode(display::kResolution640x480);
  program.input.InitMouse();

  std::vector<Drawn> drawn;
  std::string where;
  bool drawing = false;
  m.pc.recording = false;
  m.pc.beforeCall = [&](const InterruptCall& call) {
    if (!drawing || call.service != Service::Dos || call.in.ax != kDosClose) return;
    const auto picture = program.articleLoader.Picture();
    if (picture.size() < 4) return;
    const reader::TextViewer& viewer = program.textViewer;
    drawn.push_back({where, display::kGlyphWidth * (viewer.lineLength + reader::kPictureColumnsBehindLine),
                     display::kGlyphHeight * viewer.lineRow, picture[0] | picture[1] << 8,
                     picture[2] | picture[3] << 8});
  };
  for (uint16_t page = 0; page < data::kMenuPages; ++page) {
    for (uint8_t row = 0; row < data::kMenuEntriesPerPage; ++row) {
      const menu::MenuItem item = menu::MenuEntry(program.issue, page, row);
      if (item.kind != menu::kArticleKind) continue;
      const std::string title = issue::DecodeMarkup(item.title);
      program.articleLoader.LoadArticle(item.archiveOffset);
      drawing = true;
      where = title + ", page 1";
      program.textViewer.OpenArticle(item);
      for (uint16_t shown = 1; shown <= program.textViewer.LastArticlePage(); ++shown) {
        where = title + ", page " + std::to_string(shown + 1);
        program.textViewer.ShowPage(shown);
      }
      drawing = false;
    }
  }
  return drawn;
}

TEST(DemoPages, EveryInlinePictureStaysOnTheScreenAboveTheButtonRow) {
  const std::vector<Drawn> drawn = DrawEveryPage();
  ASSERT_GE(drawn.size(), 15u);
  for (const Drawn& picture : drawn) {
    SCOPED_TRACE(picture.where + ": " + std::to_string(picture.width) + " x " +
                 std::to_string(picture.height) + " at " + std::to_string(picture.x) + "," +
                 std::to_string(picture.y));
    EXPECT_LE(picture.x + picture.width, display::kScreenWidth);
    EXPECT_LE(picture.y + picture.height, (kLastTextRow + 1) * display::kGlyphHeight);
  }
}

}  // namespace
}  // namespace vk::test
