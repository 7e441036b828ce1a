// The keyboard BIOS queue and the mouse driver's position, ranges and polls.

#include <gtest/gtest.h>

#include <utility>

#include "platform/mouse_driver.h"
#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk {
namespace {

// The helpers make one driver or BIOS call each and return the registers it left. The host
// precedes pc, which is built on it.
struct Machine {
  explicit Machine(platform::MachineConfig config = {}) : pc(host, config) {}
  fakes::FakeHost host;
  platform::VirtualPc pc;

  platform::Registers Mouse(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    platform::Registers r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    pc.MouseDriver(r);
    return r;
  }
  platform::Registers Keyboard(uint16_t ax) {
    platform::Registers r;
    r.ax = ax;
    pc.KeyboardBios(r);
    return r;
  }
};

TEST(Keyboard, CheckLeavesTheKeyAndReadTakesItInOrder) {
  Machine m;
  EXPECT_TRUE(m.Keyboard(0x0100).zero);
  m.pc.PressKey(0x1C, 0x0D);
  m.pc.PressKey(0x01, 0x1B);
  const auto waiting = m.Keyboard(0x0100);
  EXPECT_FALSE(waiting.zero);
  // The scan code is in the high byte and the character in the low one: 0x1C and 0x0D give 0x1C0D.
  EXPECT_EQ(waiting.ax, 0x1C0D);
  EXPECT_EQ(m.Keyboard(0x0000).ax, 0x1C0D);
  EXPECT_EQ(m.Keyboard(0x0000).ax, 0x011B);
  EXPECT_TRUE(m.Keyboard(0x0100).zero);
}

TEST(Keyboard, ReadIdlesTheHostUntilAKeyComes) {
  Machine m;
  // The queue stays empty until the third idle call. Exactly three calls show that the read waits
  // through the host and stops waiting as soon as a key is there.
  m.host.onIdle = [&] {
    if (m.host.idleCalls == 3) m.pc.PressKey(0x17, 'i');
  };
  EXPECT_EQ(m.Keyboard(0x0000).ax, 0x1769);
  EXPECT_EQ(m.host.idleCalls, 3);
}

TEST(Mouse, ResetAnswersPresenceAndCentresThePointer) {
  Machine m;
  const auto reset = m.Mouse(0x0000);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 2);
  const auto position = m.Mouse(0x0003);
  // The driver counts two units to a pixel, so this is the centre of 640 by 480, pixel (320, 240).
  EXPECT_EQ(position.cx, 640);
  EXPECT_EQ(position.dx, 480);

  Machine absent({.mousePresent = false});
  EXPECT_EQ(absent.Mouse(0x0000).ax, 0);
}

TEST(Mouse, RangesHoldThePositionAndSetPositionWarpsTheHost) {
  Machine m;
  m.Mouse(0x0000);
  m.Mouse(0x0007, 0, 1247);
  m.Mouse(0x0008, 944, 0);  // given the wrong way round

  struct Case {
    int x;
    int y;
    uint16_t expectX;
    uint16_t expectY;
  };
  // The second point is cut to the upper ends of the ranges. In the third, -15 arrives as 0xFFF1
  // and must be taken as negative: read as 65521 it would stop at 1247 instead of 0.
  for (const Case c : {Case{100, 200, 100, 200}, Case{1300, 1000, 1247, 944}, Case{-15, -15, 0, 0}}) {
    m.Mouse(0x0004, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
    const auto position = m.Mouse(0x0003);
    EXPECT_EQ(position.cx, c.expectX) << c.x;
    EXPECT_EQ(position.dx, c.expectY) << c.y;
    // The host is told pixels, half the driver's units, after the range has been applied: 1247 / 2
    // = 623.
    EXPECT_EQ(m.host.warps.back(), std::pair(c.expectX / 2, c.expectY / 2));
  }

  m.Mouse(0x0004, 1200, 900);
  m.Mouse(0x0007, 0, 1000);  // a narrower range pulls the pointer in
  EXPECT_EQ(m.Mouse(0x0003).cx, 1000);
}

TEST(Mouse, HostMovesCountTwicePerPixelAndEveryReadPolls) {
  Machine m;
  m.Mouse(0x0000);
  m.Mouse(0x0007, 0, 1247);
  m.Mouse(0x0008, 0, 944);
  // The host's move arrives only when the driver polls, inside the read below. Pixel 639 doubles
  // to 1278, which the range cuts to 1247, and row 100 becomes 200.
  m.host.onIdle = [&] {
    m.pc.MoveMouse(639, 100);
    m.pc.SetMouseButtons(0x02);
  };
  const auto position = m.Mouse(0x0003);
  EXPECT_EQ(position.cx, 1247);
  EXPECT_EQ(position.dx, 200);
  EXPECT_EQ(position.bx, 2);
}

// The machine draws no cursor of the driver's, so nothing it shows tells the
// count: the test keeps a driver of its own.
TEST(Mouse, CursorShowsOnlyWhenShownAsOftenAsHidden) {
  fakes::FakeHost host;
  platform::MouseDriver driver(host, true);
  const auto call = [&driver](uint16_t ax) {
    platform::Registers r;
    r.ax = ax;
    driver.Call(r);
  };
  call(0x0000);
  EXPECT_LT(driver.CursorLevel(), 0);
  call(0x0001);
  call(0x0001);
  // The reset leaves the level below zero and it never rises above 0, so the second show adds
  // nothing.
  EXPECT_EQ(driver.CursorLevel(), 0);
  call(0x0002);
  call(0x0002);
  // Two hides take the level from 0 to -2 and one show brings it to -1, still hidden.
  call(0x0001);
  EXPECT_LT(driver.CursorLevel(), 0);
}

}  // namespace
}  // namespace vk
