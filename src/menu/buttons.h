#pragma once
// The row of seven buttons along the bottom of the menu screen.

#include "data/issue_data.h"
#include "display/banks.h"

namespace vk::menu {

enum class ButtonState { Up, Down };

class Buttons {
 public:
  Buttons(const data::IssueData& issue, display::Banks& banks) : issue_(issue), banks_(banks) {}

  // Button `index` (0-6, left to right) in its up or down image, opaque.
  void DrawButton(int index, ButtonState state);
  // InvalidateBank, then all seven up.
  void DrawAllButtons();

 private:
  const data::IssueData& issue_;
  display::Banks& banks_;
};

}  // namespace vk::menu
