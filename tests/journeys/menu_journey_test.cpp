/*
 * Plays whole runs of the program on a fixture issue and checks what the user would see. A test
 * first lays out its steps (clicks, keys, waits, checks); m.Run() then plays them in order and
 * returns the exit code. What is passed to Check or Then therefore looks at the screen in mid-run,
 * while the lines after Run see the end state. Locals that the steps capture by reference must
 * live until Run returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "journey.h"
#include "menu/input.h"
#include "services/mouse_calls.h"
#include "support/file_bytes.h"
#include "support/mouse_replay.h"

namespace vk::test {
namespace {

using menu::kRightButton;

// The frame but for the button row, where a click's pointer leaves its mark.
std::vector<uint8_t> AboveTheButtons(std::vector<uint8_t> frame) {
  frame.resize(static_cast<size_t>(menu::kButtonRowTop) * 640);
  return frame;
}

// Function 0Bh of the XMS driver moves a block of extended memory. The tests only compare two
// counts for equality, so it does not matter how many moves one redraw takes.
size_t BackgroundRedraws(TracingPc& pc) {
  return pc.CallsOf(Service::XmsDriver, 0x0B00).size();
}

TEST_F(JourneyTest, StartsThroughBothPicturesIntoPageOneAndEndsThroughTheClosingPicture) {
  IntoTheMenu();
  Check([this] {
    const auto frame = m.Frame().pixels;
    EXPECT_TRUE(HeaderShows(frame, 1));
    // Row 12 of the left column (300 - 96 = 204, 204 / 16 = 12) has no entry on this page, so the
    // background must show here.
    EXPECT_EQ(frame[300 * 640 + 300], MenuMachine::BackgroundAt(300, 300));
    EXPECT_EQ(m.ButtonPixels(0), ButtonImage(0));
  });
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(splashFrame, m.splash.pixels);
  EXPECT_EQ(titleFrame, m.title.pixels);
  EXPECT_EQ(closingFrame, m.closing.pixels);
  EXPECT_EQ(m.machine.RefreshHz(), 70) << "back in text mode";
  EXPECT_EQ(m.program().music.musicPlaying, 0);
}

// The fixture has three pages: left clicks step by one, right clicks jump to page 3 or page 1. The
// header counts pages from 1, currentPage from 0.
TEST_F(JourneyTest, TurnsPagesWithRightClickJumpsAndNeverPastTheEnds) {
  IntoTheMenu();
  std::vector<uint8_t> before;
  size_t redraws = 0;
  // With the pointer already over the button, so that only the click counts.
  auto rememberAt = [&](int button) {
    const auto [x, y] = ButtonPixel(button);
    m.MoveTo(x, y).Wait(2).Then([&] {
      before = m.Frame().pixels;
      redraws = BackgroundRedraws(m.pc);
    });
  };
  // The redraw count catches a page drawn again with the very same pixels, which the frames alone
  // would not show.
  auto unchanged = [&](const char* what) {
    Check([&, what] {
      EXPECT_EQ(AboveTheButtons(m.Frame().pixels), AboveTheButtons(before)) << what;
      EXPECT_EQ(BackgroundRedraws(m.pc), redraws) << what;
    });
  };
  auto shows = [&](int page) {
    Check([&, page] { EXPECT_TRUE(HeaderShows(m.Frame().pixels, page)) << page; });
  };

  rememberAt(0);
  ClickButton(0);  // previous on the first page
  unchanged("previous on page 1");
  ClickButton(1, kRightButton);
  shows(3);
  rememberAt(1);
  ClickButton(1);  // next on the last page
  unchanged("next on page 3");
  ClickButton(0);
  shows(2);
  ClickButton(0, kRightButton);
  shows(1);
  ClickButton(1);
  shows(2);
  ClickButton(1, kRightButton);
  shows(3);
  rememberAt(1);
  m.Key(menu::kScanEnter);  // Enter at the next button on the last page: nothing
  unchanged("Enter on next on page 3");
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.program().menuPage.currentPage, 2);
}

TEST_F(JourneyTest, EscPressesAndReleasesTheMenuButtonAndAHeadingDoesNothing) {
  IntoTheMenu();
  std::vector<uint8_t> before;
  size_t redraws = 0;
  const auto [hx, hy] = RowPixel(kHeadingRow);
  // The pointer already rests on the heading when the frame is taken, so the whole frame, pointer
  // included, can be compared after the click.
  m.MoveTo(hx, hy).Wait(3).Then([&] {
    before = m.Frame().pixels;
    redraws = BackgroundRedraws(m.pc);
  });
  m.Buttons(menu::kLeftButton).Wait(20).Buttons(0).Wait(3);
  Check([&] {
    EXPECT_EQ(m.Frame().pixels, before);
    EXPECT_EQ(BackgroundRedraws(m.pc), redraws);
  });
  // The menu button as the release wait after the key sees it.
  std::vector<uint8_t> pressed;
  bool keyRead = false;
  m.Then([&] {
    // With no mouse button held, the pressed image does not last, so this hook looks in before the
    // interrupt calls. A keyboard BIOS call with AX 0 reads a key; the first mouse state call
    // after it belongs to the release wait, and pressed.empty() keeps later calls from overwriting
    // the capture.
    m.pc.beforeCall = [&](const InterruptCall& call) {
      if (call.service == Service::KeyboardBios && call.in.ax == 0) keyRead = true;
      if (keyRead && pressed.empty() && call.service == Service::MouseDriver &&
          call.in.ax == services::kMouseReadState) {
        pressed = m.ButtonPixels(menu::kMenuButtonIndex);
      }
    };
  });
  m.Key(menu::kScanEsc).Wait(5);
  Check([&] {
    EXPECT_EQ(pressed, ButtonImage(5));
    EXPECT_EQ(m.ButtonPixels(menu::kMenuButtonIndex), ButtonImage(4));
    EXPECT_EQ(AboveTheButtons(m.Frame().pixels), AboveTheButtons(before));
  });
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
}

TEST_F(JourneyTest, APictureEntryShowsItsPictureAndPutsThePointerBack) {
  IntoTheMenu();
  std::vector<uint8_t> shown;
  const int x = 101;
  // Pixel (101, 243) is odd both ways and inside a character cell, so a pointer put back on an
  // even pixel or a cell's corner would fail.
  const int y = 96 + kPictureRow * 16 + 3;
  m.MoveTo(x, y).Wait(2).Buttons(menu::kLeftButton);
  m.When([this] { return m.WaitingPictureShown(); },
         [&] {
           shown = m.Frame().pixels;
           m.machine.SetMouseButtons(0);
         });
  m.Key(menu::kScanEnter);  // ends the picture
  m.Until([this] { return m.MenuShown(); }).Wait(3);
  Check([&] {
    const MouseReplay mouse(m.pc);
    // The driver's coordinates are twice the screen's pixels: 202 and 486 here.
    EXPECT_EQ(mouse.Driver().X(), 2 * x);
    EXPECT_EQ(mouse.Driver().Y(), 2 * y);
    EXPECT_EQ(m.program().pointer.X(), x);
    EXPECT_EQ(m.program().pointer.Y(), y);
  });
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(shown, picture.pixels);
}

TEST_F(JourneyTest, TheCrewButtonShowsTheInformationPictureAndComesBackToThePage) {
  IntoTheMenu();
  // From page 2, so that coming back to the first page instead would be noticed.
  ClickButton(1);
  std::vector<uint8_t> shown;
  ClickButton(5);
  m.When([this] { return m.WaitingPictureShown(); }, [&] { shown = m.Frame().pixels; });
  m.Key(menu::kScanEnter);
  m.Until([this] { return m.MenuShown(); });
  Check([this] { EXPECT_TRUE(HeaderShows(m.Frame().pixels, 2)); });
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(shown, m.info.pixels);
}

TEST_F(JourneyTest, ClosingTheWindowEndsTheProgramInOrder) {
  IntoTheMenu();
  ClickButton(1);
  // Thrown from inside a step, the quit unwinds out of whatever the program is doing. No exit
  // button is clicked, so the closing state checked below comes from this way out alone.
  m.Then([] { throw platform::HostQuit{}; });
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.machine.RefreshHz(), 70) << "back in text mode";
  EXPECT_FALSE(m.program().backgroundStore.Allocated());
  EXPECT_EQ(MouseReplay(m.pc).Driver().CursorLevel(), -1) << "the driver's cursor hidden";
}

TEST_F(JourneyTest, AFileEntryWritesItsPieceUnderItsTitlesName) {
  IntoTheMenu();
  ClickRow(kFileRow);
  Check([this] { EXPECT_EQ(ReadBytes(m.directory.path / "OLVASSEL.TXT"), fileContent); });
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
}

// Every file of the folder with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<uint8_t>> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Keyed by bare name, so comparing two maps finds files added, removed or changed.
    contents[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return contents;
}

class FileEntryTitleTest : public JourneyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileEntryTitleTest, ThatNamesNoFileItMayWriteEndsTheProgramWithAMessage) {
  m.issue.SetMenuItem(0, kFileRow, GetParam(), 3, m.issue.AddPiece(fileContent));
  IntoTheMenu();
  std::map<std::string, std::vector<uint8_t>> before;
  // Taken right before the click, so files already there from the start do not count as written by
  // the entry.
  m.Then([&] { before = FolderContents(m.directory.path); });
  ClickRow(kFileRow);
  EXPECT_EQ(m.Run(), kFailureExitCode);
  EXPECT_NE(m.messages.str().find("is not a plain DOS file name"), std::string::npos) << m.messages.str();
  EXPECT_EQ(FolderContents(m.directory.path), before);
  // "../ESCAPE.TX" would land one level up, where the folder comparison does not look.
  EXPECT_FALSE(std::filesystem::exists(m.directory.path.parent_path() / "ESCAPE.TX"));
  EXPECT_EQ(m.machine.RefreshHz(), 70) << "back in text mode";
}

// A path, the program's own file and settings in any case, a module, a device.
INSTANTIATE_TEST_SUITE_P(Titles, FileEntryTitleTest,
                         ::testing::Values("../ESCAPE.TX", "VK#04.EXE", "velkor#4.cfg", "VELKORM2.MOD",
                                           "NUL.TXT"));

// The program ends itself with the failure code, so no exit click is laid out. The background
// store must be given back on this way out too.
TEST_F(JourneyTest, ABrokenPictureEndsTheProgramWithAMessageInTextMode) {
  const uint8_t broken[] = {0x00, 0x06, 0xFF, 0xFF};
  m.issue.SetMenuItem(0, kPictureRow, "Rossz kep", 2, m.issue.AddStoredBytes(broken));
  IntoTheMenu();
  ClickRow(kPictureRow);
  EXPECT_EQ(m.Run(), kFailureExitCode);
  EXPECT_NE(m.messages.str().find("picture"), std::string::npos) << m.messages.str();
  EXPECT_FALSE(m.program().backgroundStore.Allocated());
}

}  // namespace
}  // namespace vk::test
