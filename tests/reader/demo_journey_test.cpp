// The demo issue's articles as a user reads them: one headless run of the
// built "VK#04.EXE" through a script, its snapshots checked afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "data/menu_palette.h"
#include "display/chipset_table.h"
#include "main/config_record.h"
#include "support/issue_file.h"
#include "vkissue/lib/picture_source.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const data::IssueData& DemoIssue() {
  return IssueOfFile(fs::path(VK_DEMO_FOLDER) / "VK#04.EXE");
}

// Colours are palette indices; Rgb turns them into what a snapshot holds.
constexpr uint8_t kTextColour = 0x7C;
constexpr uint8_t kHeadingColour = 0x0C;
constexpr int kButtonRowTop = 425;

// Menu rows (page, row) of the articles the journey reads.
constexpr int kGlossaryRow = 30;  // page 1: 501 lines
constexpr int kColumnsRow = 26;   // page 1: a banner beside its fourth to eighth lines
constexpr int kPicturesRow = 8;   // page 2
constexpr int kCensoredRow = 12;  // page 3: FFh bytes from line 23 on

std::string RowClick(int row) {
  return std::to_string(row < 20 ? 100 : 400) + " " + std::to_string(96 + (row % 20) * 16 + 5);
}

// Buttons on the screen, left to right.
std::string ButtonClick(int index) {
  // The click falls 30 pixels into the button, at a height inside the button row. Button 1 gives
  // "142 440".
  constexpr int kLefts[] = {27, 112, 197, 282, 367, 452, 537};
  return std::to_string(kLefts[index] + 30) + " 440";
}

constexpr int kPrevious = 0, kNext = 1, kMusic = 4, kExit = 6;

// Snapshots with the pointer parked in the button row.
std::string Shot(const std::string& name) {
  // The parking place is below kButtonRowTop, so the pointer stays out of the comparisons, which
  // stop at that line.
  return "move 600 470\nwait 3\nsnapshot " + name + "\n";
}

// Each step relies on the page the one before it left showing. A step put in or taken out changes
// what all later clicks hit.
std::string Script() {
  // The splash ends by itself or at a click, the title picture at a click; a
  // click at x 5 hits nothing on the menu.
  std::string s = "wait 100\nclick left 5 200\nwait 300\nclick left 5 200\nwait 300\n" + Shot("menu1");
  s += "click left " + RowClick(kGlossaryRow) + "\nwait 10\n" + Shot("glossary_1");
  // A right click on an arrow button goes straight to the last or first page, and a left click
  // turns one page. The left clicks at either end are there to show that nothing moves.
  s += "click right " + ButtonClick(kNext) + "\nwait 10\n" + Shot("glossary_last");
  s += "click left " + ButtonClick(kNext) + "\nwait 10\n" + Shot("glossary_last_again");
  s += "click right " + ButtonClick(kPrevious) + "\nwait 10\n" + Shot("glossary_1_again");
  s += "click left " + ButtonClick(kPrevious) + "\nwait 10\n" + Shot("glossary_1_still");
  s += "click left " + ButtonClick(kNext) + "\nwait 10\n" + Shot("glossary_2");
  s += "key esc\nwait 10\n" + Shot("menu1_again");
  s += "click left " + RowClick(kColumnsRow) + "\nwait 10\n" + Shot("columns_1");
  // The music menu closes with a click on its exit band, where it opened.
  s += "click left " + ButtonClick(kMusic) + "\nwait 200\n";
  s += "click left " + ButtonClick(kMusic) + "\nwait 200\n" + Shot("columns_1_after_music");
  s += "key esc\nwait 10\n";
  // Back on the menu, the same button turns menu pages, so the next row click is on page 2.
  s += "click left " + ButtonClick(kNext) + "\nwait 10\n";
  s += "click left " + RowClick(kPicturesRow) + "\nwait 10\n";
  s += "click left " + ButtonClick(kNext) + "\nwait 10\n" + Shot("pictures_2");
  s += "click right 300 200\nwait 10\n" + Shot("menu2");
  s += "click left " + ButtonClick(kNext) + "\nwait 10\n";
  s += "click left " + RowClick(kCensoredRow) + "\nwait 10\n" + Shot("censored_1");
  s += "click left " + ButtonClick(kNext) + "\nwait 10\n" + Shot("censored_2");
  // Shutdown's fade is over within 150 retraces; a closing picture would
  // still be showing then.
  s += "click left " + ButtonClick(kExit) + "\nwait 150\nsnapshot after_exit\n";
  return s;
}

// Widens six-bit colour values to eight by repeating the top bits at the bottom, so 3Fh becomes
// FFh and 2Ah becomes AAh. A plain shift would stop at FCh. The result is laid out as Pixel
// returns it.
uint32_t Rgb(uint8_t index) {
  auto expand = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  const auto& p = data::kMenuPalette;
  return expand(p[index * 3]) << 16 | expand(p[index * 3 + 1]) << 8 | expand(p[index * 3 + 2]);
}

// The program runs once for the whole suite, and the tests only read what it left in the static
// members. They can therefore run in any order, but a change to the script reaches all of them.
class DemoReading : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("vk-reader-demo-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same number would mix old snapshots with new
    // ones, and the check for a missing one could then fail.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy_file(fs::path(VK_DEMO_FOLDER) / "VK#04.EXE", folder_ / "VK#04.EXE");
    // The mode words come from table entry 1 and the record says chipset 1; the two must be
    // changed together.
    const auto& vesa = display::kChipsetTable[1];
    const auto record = PackConfigRecord({.musicEnabled = 0,
                                          .chipsetId = 1,
                                          .modeWord640x480 = vesa.modeWord640x480,
                                          .modeWord640x400 = vesa.modeWord640x400,
                                          .modeWord800x600 = vesa.modeWord800x600});
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the program starts. The script below is written the same way.
    std::ofstream(folder_ / "VELKOR#4.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    std::ofstream(folder_ / "journey.vks") << Script();
    // The change of folder happens in the child shell, so the relative names resolve there and the
    // test's own folder stays as it was. Error output is joined in, to be shown when the exit code
    // is wrong.
    const std::string command =
        "cd '" + folder_.string() + "' && ./VK#04.EXE --headless --script journey.vks --snapshots shots 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) output_ += buffer;
    // The output was read to its end first, so the program cannot hang on a full pipe. If the pipe
    // never opened, -1 does not count as a normal exit and exitCode_ stays -1.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void TearDownTestSuite() {
    // Set KEEP in the environment to look at the snapshots afterwards.
    if (!getenv("KEEP")) fs::remove_all(folder_);
  }

  static tools::Image& Shot(const std::string& name) {
    // Each picture is read from disk once. References handed out stay good while others are added,
    // because a map does not move its entries.
    auto [at, fresh] = shots_.try_emplace(name);
    if (fresh) at->second = tools::ReadPng(folder_ / "shots" / (name + ".png"));
    return at->second;
  }
  static uint32_t Pixel(const tools::Image& image, int x, int y) {
    // Four bytes a pixel and 640 pixels a line, with the fourth byte ignored. The position is not
    // checked, so an x of 640 would read the start of the next line.
    const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4;
    return uint32_t{image.pixels[i]} << 16 | uint32_t{image.pixels[i + 1]} << 8 | image.pixels[i + 2];
  }
  // Whether every lit pixel of each glyph of `text` from cell (column, row)
  // on shows in the text colour.
  static bool Shows(const tools::Image& image, int column, int row, const std::vector<uint8_t>& text) {
    const auto font = DemoIssue().font;
    for (size_t c = 0; c < text.size(); ++c) {
      for (int line = 0; line < 16; ++line) {
        const uint8_t bits = font[text[c] * 16u + static_cast<size_t>(line)];
        for (int bit = 0; bit < 8; ++bit) {
          // Unlit pixels are skipped because the background picture shows through them. A glyph
          // with no lit pixels therefore matches whatever is in its cell.
          if ((bits & (0x80 >> bit)) == 0) continue;
          if (Pixel(image, (column + static_cast<int>(c)) * 8 + bit, row * 16 + line) != Rgb(kTextColour)) {
            return false;
          }
        }
      }
    }
    return true;
  }
  static bool Shows(const tools::Image& image, int column, int row, const std::string& text) {
    return Shows(image, column, row, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Whether anything in text row `row` shows in the text colour.
  static bool RowHasText(const tools::Image& image, int row) {
    for (int y = row * 16; y < row * 16 + 16; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (Pixel(image, x, y) == Rgb(kTextColour)) return true;
      }
    }
    return false;
  }
  static std::vector<uint8_t> AboveTheButtons(const tools::Image& image) {
    return {image.pixels.begin(), image.pixels.begin() + kButtonRowTop * 640 * 4};
  }
  static std::vector<uint8_t> Title(int page, int row) {
    // The menu table has 40 entries a page, 44 bytes each, and the title is the first 31 bytes.
    // Pages count from 0 here, so row 30 of the first page starts at byte 1,320.
    const size_t item = (static_cast<size_t>(page) * 40 + static_cast<size_t>(row)) * 44;
    const auto menu = DemoIssue().menuTable;
    return {menu.begin() + static_cast<long>(item), menu.begin() + static_cast<long>(item) + 31};
  }

  static inline fs::path folder_;
  static inline std::string output_;
  static inline int exitCode_ = -1;
  static inline std::map<std::string, tools::Image> shots_;
};

TEST_F(DemoReading, TheExitButtonEndsTheRunAtOnceWithoutTheClosingPicture) {
  EXPECT_EQ(exitCode_, 0) << output_;
  // The last snapshot before the exit click proves that the script got that far. Without it, a
  // missing after_exit could also mean that the run stopped early.
  EXPECT_TRUE(fs::exists(folder_ / "shots" / "censored_2.png"));
  EXPECT_FALSE(fs::exists(folder_ / "shots" / "after_exit.png")) << "the program was still running";
}

TEST_F(DemoReading, TheLongestArticleOpensAtOneOfTwentySixWithItsTitle) {
  const auto& first = Shot("glossary_1");
  EXPECT_TRUE(Shows(first, 19, 5, Title(0, kGlossaryRow)));
  EXPECT_TRUE(Shows(first, 60, 5, "01/26"));
  EXPECT_TRUE(Shows(Shot("glossary_2"), 60, 5, "02/26"));
  EXPECT_TRUE(Shows(Shot("glossary_last"), 60, 5, "26/26"));
  // A page holds 20 lines, so 25 pages take 500 of the 501 and the last has a single line, in text
  // row 6, the first row of the text.
  EXPECT_TRUE(RowHasText(Shot("glossary_last"), 6));
}

TEST_F(DemoReading, LeftClicksAtTheEndsChangeNothingAndPagesDrawAlike) {
  EXPECT_EQ(AboveTheButtons(Shot("glossary_last")), AboveTheButtons(Shot("glossary_last_again")));
  EXPECT_EQ(AboveTheButtons(Shot("glossary_1")), AboveTheButtons(Shot("glossary_1_again")));
  EXPECT_EQ(AboveTheButtons(Shot("glossary_1")), AboveTheButtons(Shot("glossary_1_still")));
  EXPECT_EQ(AboveTheButtons(Shot("columns_1")), AboveTheButtons(Shot("columns_1_after_music")));
}

TEST_F(DemoReading, EscAndARightClickOnTheTextLeaveToTheMenuPageThatWasShowing) {
  EXPECT_EQ(AboveTheButtons(Shot("menu1")), AboveTheButtons(Shot("menu1_again")));
  // The article was opened from page 2, so a return to the first page would fail here.
  EXPECT_TRUE(Shows(Shot("menu2"), 19 + 29, 5, "page 02/03"));
}

TEST_F(DemoReading, TheArticleWithFfBytesShowsItsFirstTwentyTwoLines) {
  EXPECT_TRUE(Shows(Shot("censored_1"), 60, 5, "01/02"));
  const auto& second = Shot("censored_2");
  EXPECT_TRUE(Shows(second, 60, 5, "02/02"));
  // Line 21, then the empty line 22; line 23 begins with the FFh bytes.
  EXPECT_TRUE(RowHasText(second, 6));
  for (int row = 7; row < 26; ++row) EXPECT_FALSE(RowHasText(second, row)) << row;
}

TEST_F(DemoReading, TheColumnsBannerStandsWholeBesideTheSectionList) {
  const auto picture = issue::LoadMenuPalettePicture(fs::path(VK_DEMO_ART_DIR) / "inline" / "inline07.png",
                                                     issue::Transparency::kIndexZero);
  const auto background = issue::LoadMenuPalettePicture(
      fs::path(VK_DEMO_ART_DIR) / "pictures" / "background.png", issue::Transparency::kNone);
  constexpr int kLeft = 336;  // the fourth line is 39 bytes long
  constexpr int kTop = 9 * 16;
  // A wider picture would make Pixel read into the following line.
  ASSERT_LE(kLeft + picture.width, 640);
  const auto& page = Shot("columns_1");
  for (int r = 0; r < picture.height; ++r) {
    for (int k = 0; k < picture.width; ++k) {
      const int x = kLeft + k, y = kTop + r;
      const uint8_t index = picture.pixels[static_cast<size_t>(r * picture.width + k)];
      // Index 0 is see-through, so the page background at the same screen position is expected
      // there. This catches a banner drawn with a solid box around it as well as one that is cut
      // off.
      const uint32_t want =
          index != 0 ? Rgb(index) : Rgb(background.pixels[static_cast<size_t>(y * 640 + x)]);
      // Stops at the first wrong pixel; a misplaced banner would otherwise report thousands.
      ASSERT_EQ(Pixel(page, x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vk::test
