#include <string>

#include "main/program.h"
#include "services/bios_calls.h"
#include "services/dos_calls.h"
#include "services/mouse_calls.h"

namespace vk {

void Program::EndInOrder() {
  CloseDown();
  services::Terminate(pc, 0);
}

void Program::CloseDown() {
  try {
    CloseDownSteps();
  } catch (const platform::HostQuit&) {
    // The window closed during the fade: the way out is the same, only no
    // longer waited for, and a failure stays a failure.
    CloseDownSteps();
  }
}

void Program::CloseDownSteps() {
  services::CallMouse(pc, services::kMouseHideCursor);
  palettes.UseMenuPalette();
  fades.FadeOut();
  music.StopMusic();
  backgroundStore.ReleaseBackgroundStore();
  services::SetTextMode(pc);
}

void Program::EndAtOnce(int code) {
  services::Terminate(pc, code);
}

void Program::EndWithFailure(std::string_view what) {
  CloseDown();
  // Framed by CR LF as the program's messages are: what DOS printed last
  // seldom ends its line.
  std::string line = "\r\nVK#04: ";
  line.append(what);
  line.append("\r\n");
  // Nothing is left to tell a failure of this write to.
  static_cast<void>(services::Write(pc, services::kStandardErrorHandle,
                                    {reinterpret_cast<const uint8_t*>(line.data()), line.size()}));
  services::Terminate(pc, kFailureExitCode);
}

}  // namespace vk
