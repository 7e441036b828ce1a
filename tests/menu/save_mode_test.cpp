#include <gtest/gtest.h>

#include "menu/hit_test.h"
#include "menu/pointer.h"
#include "support/menu_machine.h"

namespace vk::menu {
namespace {

using test::MenuMachine;

// Save mode on the menu page with the pointer at (x, 200), left again
// through the disk button; `atEntry` sees the screen once it has begun.
void RunSaveModeFrom(MenuMachine& m, int x, const std::function<void()>& atEntry) {
  Program& p = m.StartInMenuMode();
  p.menuPage.DrawMenuPage();
  m.machine.MoveMouse(x, 200);
  p.pointer.UpdatePointer();
  const int disk = kButtons[3].left + 10;
  m.Wait(1).Then(atEntry).MoveTo(disk, 440).Wait(2).Buttons(kLeftButton).Wait(3).Buttons(0);
  p.saveMode.Run();
}

TEST(SaveMode, NudgesThePointerOnePixelLeftSoThatTheDisketteIsDrawn) {
  MenuMachine m;
  RunSaveModeFrom(m, 100, [&] {
    EXPECT_EQ(m.program().pointer.X(), 99);
    EXPECT_EQ(m.Frame().pixels[200 * 640 + 99], test::kDiskColour);
    EXPECT_EQ(m.Frame().pixels[201 * 640 + 114], test::kDiskColour);
  });
  EXPECT_EQ(m.program().pointer.Image(), PointerImage::Arrow);
  EXPECT_FALSE(m.InputPending());
}

TEST(SaveMode, AtTheLeftEdgeTheNudgeIsHeldAndTheOldImageStays) {
  MenuMachine m;
  RunSaveModeFrom(m, 0, [&] {
    EXPECT_EQ(m.program().pointer.X(), 0);
    EXPECT_EQ(m.Frame().pixels[200 * 640 + 0], test::kArrowColour);
    EXPECT_EQ(m.program().pointer.Image(), PointerImage::Disk);
  });
}

}  // namespace
}  // namespace vk::menu
