#pragma once
// INT 21h: console output to the text screen and the messages stream, the
// files of the current directory, memory resize and terminate.

#include <ostream>

#include "platform/api/registers.h"
#include "platform/card/text_screen.h"
#include "platform/dos_files.h"

namespace vk::platform {

class Dos {
 public:
  Dos(DosFiles& files, TextScreen& screen, std::ostream* messages)
      : files_(files), screen_(screen), messages_(messages) {}

  // Throws ProgramExit for function 4Ch.
  void Call(Registers& r);

 private:
  void Console(std::span<const uint8_t> text, bool toScreen);
  void Reply(Registers& r, DosResult result);

  DosFiles& files_;
  TextScreen& screen_;
  std::ostream* messages_;
};

}  // namespace vk::platform
