#include <string>

#include "main/program.h"
#include "menu/mouse_calls.h"

namespace vk {

namespace {

constexpr uint16_t kStandardErrorHandle = 2;

void SetTextMode(platform::Pc& pc) {
  platform::Registers r;
  r.ax = 0x0003;
  pc.VideoBios(r);
}

[[noreturn]] void Terminate(platform::Pc& pc, int code) {
  platform::Registers r;
  r.ax = static_cast<uint16_t>(0x4C00 | (code & 0xFF));
  pc.Dos(r);
  throw platform::ProgramExit{code};  // DOS does not return from 4Ch
}

}  // namespace

void Program::Shutdown() {
  CloseDown();
  Terminate(pc, 0);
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
  menu::CallMouse(pc, menu::kMouseHideCursor);
  palettes.UseMenuPalette();
  fades.FadeOut();
  music.StopMusic();
  backgroundStore.ReleaseBackgroundStore();
  SetTextMode(pc);
}

void Program::ExitAtOnce(int code) {
  Terminate(pc, code);
}

void Program::Fail(std::string_view what) {
  CloseDown();
  // Framed by CR LF as the program's messages are: what DOS printed last
  // seldom ends its line.
  std::string line = "\r\nVK#04: ";
  line.append(what);
  line.append("\r\n");
  platform::Registers r;
  r.ax = 0x4000;
  r.bx = kStandardErrorHandle;
  r.cx = static_cast<uint16_t>(line.size());
  r.dsdx = reinterpret_cast<uint8_t*>(line.data());
  pc.Dos(r);
  Terminate(pc, kFailureExitCode);
}

}  // namespace vk
