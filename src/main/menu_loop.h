#pragma once
// The main menu: one EventCode after another, each opened by what it names.

#include <cstdint>

#include "menu/event_code.h"

namespace vk {

class Program;

class MenuLoop {
 public:
  explicit MenuLoop(Program& program) : program_(program) {}

  // Never returns: the program ends through Shutdown.
  [[noreturn]] void Run();
  // One event as Run acts on it.
  void HandleEvent(menu::EventCode event);

 private:
  void OpenEntry(uint8_t row);
  void OpenFileEntry(uint32_t archiveOffset, const uint8_t* title);
  // A right click jumps to the first or the last page.
  void PreviousPage();
  void NextPage();

  Program& program_;
  // The pointer's pixel position before a picture entry, put back after it.
  uint16_t savedPointerX_ = 0;
  uint16_t savedPointerY_ = 0;
};

}  // namespace vk
