#pragma once
// What the text viewer does with one event: a pure decision on the event,
// the button that made it and the page shown.

#include <cstdint>

namespace vk::reader {

enum class ViewerAction { Nothing, ShowPage, OpenMusicMenu, Leave, Exit };

struct ViewerStep {
  ViewerAction action = ViewerAction::Nothing;
  uint16_t page = 0;  // the page to show with ShowPage
  friend bool operator==(const ViewerStep&, const ViewerStep&) = default;
};

// `button` is LastClickButton (Enter and Esc count as left).
[[nodiscard]] ViewerStep DecideViewerStep(uint8_t eventCode, uint16_t button, uint16_t page,
                                          uint16_t lastPage);

}  // namespace vk::reader
