/*
 * Each function here makes one BIOS or DOS call, with the function number in the high byte of AX.
 */
#include "display/text_console.h"

#include <string>

namespace vk {

namespace {

constexpr uint16_t kBiosSetTextMode = 0x0003;
constexpr uint16_t kDosPrintString = 0x0900;
constexpr uint16_t kKeyboardReadKey = 0x0000;

}  // namespace

void SetTextMode(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kBiosSetTextMode;
  pc.VideoBios(r);
}

void PrintString(platform::Pc& pc, std::string_view text) {
  // The copy gives the text the '$' that DOS needs, and it must live until the call returns.
  std::string dollarEnded(text);
  dollarEnded += '$';
  platform::Registers r;
  r.ax = kDosPrintString;
  r.dsdx = reinterpret_cast<uint8_t*>(dollarEnded.data());
  pc.Dos(r);
}

uint16_t WaitForKey(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kKeyboardReadKey;
  pc.KeyboardBios(r);
  return r.ax;
}

}  // namespace vk
