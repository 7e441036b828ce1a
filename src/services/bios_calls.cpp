/*
 * Wraps single video and keyboard BIOS calls: each function fills a fresh register set, makes one
 * call and, where there is an answer, reads it from the same registers. Nothing is kept between
 * calls, and the functions that set something report no failure.
 */
#include "services/bios_calls.h"

namespace vk::services {

namespace {

constexpr uint16_t kTextMode = 0x0003;
constexpr uint16_t kCursorShape = 0x0100;
constexpr uint16_t kCursorPosition = 0x0200;
constexpr uint16_t kRefreshControl = 0x1200;  // AL 0 on, 1 off
constexpr uint8_t kRefreshSubfunction = 0x36;
constexpr uint16_t kDisplayCombination = 0x1A00;
constexpr uint16_t kVesaModeInfo = 0x4F01;
constexpr uint16_t kVesaCurrentMode = 0x4F03;
constexpr uint16_t kVesaWindowControl = 0x4F05;
constexpr uint16_t kVesaWindowA = 0x0000;  // BH 0 set, BL 0 window A

constexpr uint16_t kReadKey = 0x0000;
constexpr uint16_t kKeyWaiting = 0x0100;

}  // namespace

void SetMode(platform::Pc& pc, uint16_t ax, uint16_t bx) {
  platform::Registers r;
  r.ax = ax;
  r.bx = bx;
  pc.VideoBios(r);
}

void SetTextMode(platform::Pc& pc) {
  SetMode(pc, kTextMode);
}

void SetRefresh(platform::Pc& pc, bool on) {
  platform::Registers r;
  // AL carries the switch in reverse: on sends 1200h, off sends 1201h.
  r.ax = on ? kRefreshControl : (kRefreshControl | 1);
  r.SetBl(kRefreshSubfunction);
  pc.VideoBios(r);
}

uint8_t DisplayCombination(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kDisplayCombination;
  pc.VideoBios(r);
  return r.al();
}

void SetCursorShape(platform::Pc& pc, uint16_t startEnd) {
  platform::Registers r;
  r.ax = kCursorShape;
  r.cx = startEnd;
  pc.VideoBios(r);
}

void SetCursorPosition(platform::Pc& pc, uint8_t row, uint8_t column) {
  platform::Registers r;
  r.ax = kCursorPosition;
  r.SetDh(row);
  r.SetDl(column);
  pc.VideoBios(r);
}

// Only AL is handed back; the mode number that VESA puts in BX is dropped.
uint8_t VesaCurrentModeAnswer(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kVesaCurrentMode;
  pc.VideoBios(r);
  return r.al();
}

// Only the span's address reaches the BIOS, not its size, so the caller has to provide room for
// the whole 256-byte block.
void VesaModeInfo(platform::Pc& pc, uint16_t mode, std::span<uint8_t> info) {
  platform::Registers r;
  r.ax = kVesaModeInfo;
  r.cx = mode;
  r.esdi = info.data();
  pc.VideoBios(r);
}

void VesaSetWindowA(platform::Pc& pc, uint16_t position) {
  platform::Registers r;
  r.ax = kVesaWindowControl;
  r.bx = kVesaWindowA;
  r.dx = position;
  pc.VideoBios(r);
}

uint16_t WaitForKey(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kReadKey;
  pc.KeyboardBios(r);
  return r.ax;
}

bool KeyWaiting(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kKeyWaiting;
  pc.KeyboardBios(r);
  // The BIOS sets the zero flag when the queue is empty, so a clear flag means a key is there.
  return !r.zero;
}

}  // namespace vk::services
