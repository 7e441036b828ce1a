#pragma once
// The program on a virtual PC in the 640 x 480 mode with the mouse set up,
// its fixture issue given button and pointer images that tell each other
// apart, and input that a test lays out poll by poll:
//
//   MenuMachine m;
//   m.Then([&] { m.machine.SetMouseButtons(1); }).Wait(3).Then([&] { m.machine.SetMouseButtons(0); });
//   EXPECT_EQ(m.program().input.ReadEvent().code, ...);

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "support/program_machine.h"

namespace vk::test {

// Image i of the button block (button i / 2, down when i is odd) is filled
// with kButtonImageColour + i; the pointers are solid squares with one clear
// pixel at their top right.
inline constexpr uint8_t kButtonImageColour = 200;
inline constexpr uint8_t kArrowColour = 0x47;
inline constexpr uint8_t kDiskColour = 0x10;

class MenuMachine : public ProgramMachine {
 public:
  // Lays out the issue; Start makes the program.
  MenuMachine();
  // Start, the background in extended memory, the 640 x 480 mode and
  // InitMouse, the trace cleared.
  Program& StartInMenuMode();

  // Runs at the next poll of the machine after those already laid out.
  MenuMachine& Then(std::function<void()> step);
  // Polls that change nothing.
  MenuMachine& Wait(int polls);
  // Pointer to pixel (x, y), as the driver keeps it.
  MenuMachine& MoveTo(int x, int y);
  MenuMachine& Buttons(uint8_t bits);
  MenuMachine& Key(uint8_t scanCode);
  [[nodiscard]] bool InputPending() const { return !steps_.empty(); }

  // What the background piece holds at pixel (x, y).
  [[nodiscard]] static uint8_t BackgroundAt(int x, int y) {
    return static_cast<uint8_t>((y * 640 + x) % 7 + 1);
  }

  // The 76 x 50 pixels of button `index` as video memory holds them.
  std::vector<uint8_t> ButtonPixels(int index);

 private:
  std::deque<std::function<void()>> steps_;
};

// Every pixel of `image` (kButtonImageColour + image, 3,800 of them).
[[nodiscard]] std::vector<uint8_t> ButtonImage(int image);

}  // namespace vk::test
