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

#include "support/pcx_writer.h"
#include "support/program_machine.h"

namespace vk::test {

// Image i of the button block (button i / 2, down when i is odd) is filled
// with kButtonImageColour + i; the pointers are solid squares with one clear
// pixel at their top right.
inline constexpr uint8_t kButtonImageColour = 200;
inline constexpr uint8_t kArrowColour = 0x47;
inline constexpr uint8_t kDiskColour = 0x10;
inline constexpr int kScriptRanOut = -1;

class MenuMachine : public ProgramMachine {
 public:
  // Lays out the issue; Start makes the program.
  MenuMachine();
  // The pieces and files a whole run needs: the five program pictures (each
  // its own pattern), two modules, and the settings.
  void AddStartUpPieces();
  // A settings file for the VESA method without music.
  void WriteSettings();
  // Program::Run to its end, on the fixture issue or on `builtIssue`; the
  // exit code, or kScriptRanOut when the program polled long after the last
  // step, or long for one step.
  int Run(const data::IssueData* builtIssue = nullptr);
  // Start, the background in extended memory, the 640 x 480 mode and
  // InitMouse, the trace cleared.
  Program& StartInMenuMode();

  // Runs at the next poll of the mouse or the keyboard after the steps
  // already laid out; timed waits (retraces, fades) pass no step.
  MenuMachine& Then(std::function<void()> step);
  // Polls that change nothing.
  MenuMachine& Wait(int polls);
  // Holds the steps after it back until `condition` holds at a poll.
  MenuMachine& Until(std::function<bool()> condition);
  // Until `condition`, then `step` at that same poll, before the program
  // reads its input.
  MenuMachine& When(std::function<bool()> condition, std::function<void()> step);
  // Pointer to pixel (x, y), as the driver keeps it.
  MenuMachine& MoveTo(int x, int y);
  MenuMachine& Buttons(uint8_t bits);
  MenuMachine& Key(uint8_t scanCode);
  [[nodiscard]] bool InputPending() const { return !steps_.empty(); }

  // The moments a journey waits for: a full-screen picture up (input counts
  // for nothing), the waiting view's picture (the driver's cursor hidden),
  // and the menu screen faded in and taking input.
  [[nodiscard]] bool PictureShown();
  [[nodiscard]] bool WaitingPictureShown();
  [[nodiscard]] bool MenuShown();

  PcxImage splash, title, info, musicMenu, closing;

  // What the background piece holds at pixel (x, y).
  [[nodiscard]] static uint8_t BackgroundAt(int x, int y) {
    return static_cast<uint8_t>((y * 640 + x) % 7 + 1);
  }

  // The 76 x 50 pixels of button `index` as video memory holds them.
  std::vector<uint8_t> ButtonPixels(int index);

 private:
  std::deque<std::function<bool()>> steps_;  // done when it returns true
  int pollsOnThisStep_ = 0;
};

// Every pixel of `image` (kButtonImageColour + image, 3,800 of them).
[[nodiscard]] std::vector<uint8_t> ButtonImage(int image);

}  // namespace vk::test
