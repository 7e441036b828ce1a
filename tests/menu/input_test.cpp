/*
 * Drives the menu's input code directly. A test starts the program in menu mode, lays out pointer
 * moves, buttons, keys and waits on the machine, then calls ReadEvent, which takes them in as it
 * runs and returns an event code. Title events carry a row from 0 to 39, the right column
 * beginning at 20. The last two tests cover InitMouse, with a mouse driver and without one.
 */
#include <gtest/gtest.h>

#include "menu/event_code.h"
#include "menu/hit_test.h"
#include "menu/input.h"
#include "services/mouse_calls.h"
#include "support/menu_machine.h"
#include "support/mouse_replay.h"

namespace vk::menu {
namespace {

using test::MenuMachine;

// An empty expected code means that the click hits nothing. Title rows are 16 pixels high from y
// 96, and x from 320 on adds 20: (320, 200) gives 104 / 16 = 6, plus 20 is 26.
struct ClickCase {
  int x;
  int y;
  EventCode expected;
};

// Left clicks at positions the pointer can reach (0..623 x 0..472).
constexpr ClickCase kClickCases[] = {
    {100, 96, {kTitleEvent, 0}},
    {319, 200, {kTitleEvent, 6}},
    {320, 200, {kTitleEvent, 26}},
    {8, 415, {kTitleEvent, 19}},
    {623, 96, {kTitleEvent, 20}},
    {100, 95, {}},
    {100, 416, {}},
    {100, 420, {}},
    {100, 424, {}},
    {0, 200, {}},
    {7, 200, {}},
    {27, 425, {kPreviousPageEvent, 0}},
    {102, 472, {kPreviousPageEvent, 0}},
    {103, 450, {}},
    {111, 450, {}},
    {112, 450, {kNextPageEvent, 0}},
    {200, 430, {kMenuButtonEvent, 0}},
    {300, 430, {kDiskEvent, 0}},
    {400, 430, {kMusicEvent, 0}},
    {500, 430, {kCrewEvent, 0}},
    {612, 430, {kExitEvent, 0}},
    {613, 430, {}},
    {10, 440, {}},
};

// lastClickButton is set even where the click hits nothing.
TEST(ReadEvent, MapsEveryClickToItsRowOrButton) {
  for (const ClickCase& c : kClickCases) {
    SCOPED_TRACE(testing::Message() << "click at " << c.x << "," << c.y);
    MenuMachine m;
    Program& p = m.StartInMenuMode();
    m.MoveTo(c.x, c.y).Buttons(kLeftButton).Wait(4).Buttons(0);
    EXPECT_EQ(p.input.ReadEvent(), c.expected);
    EXPECT_EQ(p.pointerFlags.lastClickButton, kLeftButton);
  }
}

// Called directly because the pointer cannot get as far right as 632. Titles take x from 8 to 631.
TEST(MapTitleArea, LeavesTheEdgesTheTitlesDoNotReach) {
  for (int x : {0, 7, 632, 639}) EXPECT_EQ(MapTitleArea(x, 200), EventCode{}) << x;
  EXPECT_EQ(MapTitleArea(631, 200), (EventCode{kTitleEvent, 26}));
  EXPECT_EQ(MapTitleArea(8, 96), (EventCode{kTitleEvent, 0}));
}

// Buttons(3) holds both. No event comes until one is let go, and the one still held becomes
// lastClickButton.
TEST(ReadEvent, WaitsOutBothButtonsTogether) {
  MenuMachine m;
  Program& p = m.StartInMenuMode();
  bool released = false;
  m.MoveTo(100, 100).Buttons(3).Wait(20).Then([&] {
    released = true;
    m.machine.SetMouseButtons(kRightButton);
  });
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kTitleEvent, 0}));
  EXPECT_TRUE(released);
  EXPECT_EQ(p.pointerFlags.lastClickButton, kRightButton);
}

// A title does not wait for the release, so a held button gives the same event again at the next
// call.
TEST(ReadEvent, ReturnsATitleWhileTheButtonIsStillDown) {
  MenuMachine m;
  Program& p = m.StartInMenuMode();
  m.MoveTo(400, 150).Buttons(kRightButton);
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kTitleEvent, 23}));
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kTitleEvent, 23}));
  EXPECT_EQ(p.pointerFlags.lastClickButton, kRightButton);
}

// Unlike a title, a button's event comes only after the release: no input pending means that the
// steps up to Buttons(0) were used up. The images go in pairs, here 2 released and 3 pressed.
TEST(ReadEvent, HoldsAButtonDownUntilItIsLetGo) {
  MenuMachine m;
  Program& p = m.StartInMenuMode();
  std::vector<uint8_t> whileHeld;
  m.MoveTo(120, 440).Buttons(kRightButton).Wait(10).Then([&] { whileHeld = m.ButtonPixels(1); }).Buttons(0);
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kNextPageEvent, 0}));
  EXPECT_FALSE(m.InputPending());
  EXPECT_EQ(whileHeld, test::ButtonImage(3));
  EXPECT_EQ(m.ButtonPixels(1), test::ButtonImage(2));
  EXPECT_EQ(p.pointerFlags.lastClickButton, kRightButton);
}

TEST(ReadEvent, EnterIsALeftClickWhereThePointerIs) {
  MenuMachine m;
  Program& p = m.StartInMenuMode();
  m.MoveTo(330, 400).Key(kScanEnter);
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kTitleEvent, 39}));
  EXPECT_EQ(p.pointerFlags.lastClickButton, kLeftButton);
  m.MoveTo(540, 460).Key(kScanEnter);
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kExitEvent, 0}));
  // With clickAnywhere set, Enter gives an empty event although the pointer is still on the exit
  // button.
  p.pointerFlags.clickAnywhere = true;
  m.Key(kScanEnter);
  EXPECT_EQ(p.input.ReadEvent(), EventCode{});
}

TEST(ReadEvent, EscPressesTheMenuButtonWhereverThePointerIsAndWhateverTheFlags) {
  MenuMachine m;
  Program& p = m.StartInMenuMode();
  // Both flags are set against the expected outcome, and the left button is held over title 0: Esc
  // must win over all of it and leave the left button as the last one.
  p.pointerFlags.clickAnywhere = true;
  p.pointerFlags.lastClickButton = kRightButton;
  std::vector<uint8_t> duringWait;
  m.MoveTo(100, 100).Buttons(kLeftButton).Key(kScanEsc).Wait(2);
  m.Then([&] { duringWait = m.ButtonPixels(kMenuButtonIndex); }).Wait(2).Buttons(0);
  EXPECT_EQ(p.input.ReadEvent(), (EventCode{kMenuButtonEvent, 0}));
  EXPECT_FALSE(m.InputPending());  // it waited while the left button was held
  EXPECT_EQ(duringWait, test::ButtonImage(5));
  EXPECT_EQ(m.ButtonPixels(kMenuButtonIndex), test::ButtonImage(4));
  EXPECT_EQ(p.pointerFlags.lastClickButton, kLeftButton);
}

struct ArrowCase {
  int x;
  int y;
  uint8_t scanCode;
  int presses;
  int expectedX;
  int expectedY;
};

// The values fit steps of 15 in the driver's doubled coordinates, halved downwards: from 100, 200
// + 15 = 215 gives 107 and 230 gives 115, while 200 - 15 = 185 gives 92.
constexpr ArrowCase kArrowCases[] = {
    {100, 100, kScanRight, 1, 107, 100}, {100, 100, kScanRight, 2, 115, 100},
    {100, 100, kScanLeft, 1, 92, 100},   {100, 100, kScanDown, 3, 100, 122},
    {100, 100, kScanUp, 1, 100, 92},     {3, 100, kScanLeft, 1, 0, 100},
    {100, 3, kScanUp, 2, 100, 0},        {620, 100, kScanRight, 1, 623, 100},
    {100, 470, kScanDown, 4, 100, 472},
};

TEST(ReadEvent, ArrowKeysMoveThePointerSevenOrEightPixelsUpToTheRangesEdge) {
  for (const ArrowCase& c : kArrowCases) {
    SCOPED_TRACE(testing::Message() << "from " << c.x << "," << c.y << " key " << int{c.scanCode});
    MenuMachine m;
    Program& p = m.StartInMenuMode();
    m.MoveTo(c.x, c.y).Wait(1);
    for (int i = 0; i < c.presses; ++i) m.Key(c.scanCode).Wait(1);
    m.Key(0x39);  // space: dropped, so the event is the held buttons'
    // The arrow presses make no event of their own, so one ReadEvent call takes them all in; these
    // steps give it an event to return with, which is left unchecked.
    m.Buttons(3).Wait(3).Buttons(0).Wait(2).Key(kScanEnter);
    p.input.ReadEvent();
    EXPECT_EQ(p.pointer.X(), c.expectedX);
    EXPECT_EQ(p.pointer.Y(), c.expectedY);
  }
}

TEST(InitMouse, SetsTheRangesThatKeepThePointerOnTheScreen) {
  MenuMachine m;
  m.Start().input.InitMouse();
  const test::MouseReplay mouse(m.pc);
  EXPECT_EQ(mouse.Driver().RangeX().max, kMouseRangeMaxX);
  EXPECT_EQ(mouse.Driver().RangeY().max, kMouseRangeMaxY);
  EXPECT_EQ(mouse.Driver().CursorLevel(), 0);
}

TEST(InitMouse, WithoutADriverPrintsTheMessageWaitsForAKeyAndFails) {
  for (const bool windowClosed : {false, true}) {
    SCOPED_TRACE(windowClosed ? "the window closed at the key wait" : "a key");
    platform::MachineConfig config;
    config.mousePresent = false;
    test::ProgramMachine m(config);
    Program& p = m.Start(1);
    int waits = 0;
    // Only the first idle call acts; later ones just return, so the way out can idle on to its
    // end.
    m.host.onIdle = [&] {
      if (waits++ > 0) return;
      if (windowClosed) throw platform::HostQuit{};
      m.machine.PressKey(0x1C, 13);
    };
    try {
      p.input.InitMouse();
      FAIL() << "InitMouse returned";
    } catch (const platform::ProgramExit& exit) {
      // The code is the failure's even when closing the window ended the key wait, not the 0 of an
      // ordinary quit.
      EXPECT_EQ(exit.code, kFailureExitCode);
    }
    EXPECT_NE(m.messages.str().find("Nem találom az egeredet ! "), std::string::npos) << m.messages.str();
    EXPECT_NE(m.messages.str().find("no mouse driver"), std::string::npos);
    EXPECT_GT(waits, 0);
  }
}

}  // namespace
}  // namespace vk::menu
