/*
 * Prepares a fixture issue whose images can be told apart in video memory and feeds laid-out input
 * to the running program. The constructor fills the issue, which has to happen before
 * StartInMenuMode starts the program, and hooks the host's idle callback. That callback takes one
 * step off the front of a queue per call, while the chained calls only append to it.
 */
#include "menu_machine.h"

#include <algorithm>

#include "display/video_mode.h"
#include "menu/hit_test.h"

namespace vk::test {

MenuMachine::MenuMachine() {
  for (size_t i = 0; i < issue.buttonBitmaps.size(); ++i) {
    issue.buttonBitmaps[i] = static_cast<uint8_t>(kButtonImageColour + i / data::kButtonBitmapBytes);
  }
  std::fill(issue.arrowPointer.begin(), issue.arrowPointer.end(), kArrowColour);
  std::fill(issue.diskPointer.begin(), issue.diskPointer.end(), kDiskColour);
  issue.arrowPointer[15] = 0;
  issue.diskPointer[15] = 0;
  std::vector<uint8_t> background(kBackgroundPixels);
  // 640 % 7 is 3, so a copy that is off by a line shows as well as one off by a pixel.
  for (size_t i = 0; i < background.size(); ++i) background[i] = static_cast<uint8_t>(i % 7 + 1);
  issue.SetBackground(background);
  host.onIdle = [this] {
    if (steps_.empty()) return;
    // The step leaves the queue before it runs, so it may lay out further steps itself; an empty
    // one just uses up its poll.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    if (step) step();
  };
}

Program& MenuMachine::StartInMenuMode() {
  Program& p = Start(1);
  p.backgroundStore.LoadBackground();
  p.videoMode.SetVideoMode(display::kResolution640x480);
  p.input.InitMouse();
  pc.Clear();
  return p;
}

MenuMachine& MenuMachine::Then(std::function<void()> step) {
  steps_.push_back(std::move(step));
  return *this;
}

MenuMachine& MenuMachine::Wait(int polls) {
  for (int i = 0; i < polls; ++i) steps_.emplace_back();
  return *this;
}

MenuMachine& MenuMachine::MoveTo(int x, int y) {
  return Then([this, x, y] { machine.MoveMouse(x, y); });
}

MenuMachine& MenuMachine::Buttons(uint8_t bits) {
  return Then([this, bits] { machine.SetMouseButtons(bits); });
}

MenuMachine& MenuMachine::Key(uint8_t scanCode) {
  return Then([this, scanCode] { machine.PressKey(scanCode, 0); });
}

std::vector<uint8_t> MenuMachine::ButtonPixels(int index) {
  const auto memory = VideoMemory();
  std::vector<uint8_t> pixels;
  for (size_t line = 0; line < data::kButtonHeight; ++line) {
    const auto from = memory.begin() + (menu::kButtonRowTop + line) * 640 + menu::kButtons[index].left;
    pixels.insert(pixels.end(), from, from + data::kButtonWidth);
  }
  return pixels;
}

std::vector<uint8_t> ButtonImage(int image) {
  return std::vector<uint8_t>(data::kButtonBitmapBytes, static_cast<uint8_t>(kButtonImageColour + image));
}

}  // namespace vk::test
