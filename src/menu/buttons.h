#pragma once
// The row of seven buttons along the bottom of the menu screen.

namespace vk {
class Program;
}

namespace vk::menu {

enum class ButtonState { Up, Down };

class Buttons {
 public:
  explicit Buttons(Program& program) : program_(program) {}

  // Button `index` (0-6, left to right) in its up or down image, opaque.
  void DrawButton(int index, ButtonState state);
  // InvalidateBank, then all seven up.
  void DrawAllButtons();

 private:
  Program& program_;
};

}  // namespace vk::menu
