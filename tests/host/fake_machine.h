#pragma once
// A machine for host tests: a settable frame and text screen (a test that
// changes the frame counts it in `screenChanges`), a count of the frames the
// host rendered, and a record of the input the host fed it, each stamped
// with the host's clock.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine_io.h"

namespace vk::host::testing {

struct InputEvent {
  enum class Kind { Key, Move, Buttons } kind;
  uint64_t atUs;
  int a;  // scan code, x or buttons
  int b;  // ascii or y
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class FakeMachine final : public platform::MachineIo {
 public:
  explicit FakeMachine(platform::Host& host) : host_(host) {}

  void RenderFrame(platform::Frame& out) override {
    out = frame;
    ++renders;
  }
  [[nodiscard]] uint64_t ScreenChanges() const override { return screenChanges; }
  [[nodiscard]] std::string TextScreenUtf8() const override { return text; }
  [[nodiscard]] int RefreshHz() const override { return refreshHz; }
  void PressKey(uint8_t scanCode, uint8_t ascii) override {
    input.push_back({InputEvent::Kind::Key, host_.NowUs(), scanCode, ascii});
  }
  void MoveMouse(int x, int y) override { input.push_back({InputEvent::Kind::Move, host_.NowUs(), x, y}); }
  void SetMouseButtons(uint8_t buttons) override {
    input.push_back({InputEvent::Kind::Buttons, host_.NowUs(), buttons, 0});
  }

  platform::Frame frame;
  uint64_t screenChanges = 0;
  int renders = 0;
  std::string text;
  int refreshHz = 60;
  std::vector<InputEvent> input;

 private:
  platform::Host& host_;
};

}  // namespace vk::host::testing
